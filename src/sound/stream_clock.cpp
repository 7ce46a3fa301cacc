#include "sound/stream_clock.h"

#include <algorithm>
#include <cmath>

namespace tempolaris {
namespace {

constexpr double kNsPerSecond = 1e9;
constexpr double kNsPerMs = 1e6;
// A callback this much after the line still counts as on it: the wake-up of
// an idle thread.
constexpr double kJitterNs = 1.5 * kNsPerMs;
// Callbacks all late for this much of the stream, and at least this many,
// mean the stream itself was set back. Shorter, and a busy spell of the
// machine would move the sounds that follow it.
constexpr double kSetBackAfterNs = 400 * kNsPerMs;
constexpr int kSetBackCallbacks = 3;
// A callback this far off the line means the stream stalled for long or the
// machine slept: the line starts over from it.
constexpr double kRestartErrorNs = 0.25 * kNsPerSecond;
// A device that runs slow keeps falling behind the line: each move of the
// line at least this far from the last one corrects the frame length by part
// of the drift it shows. Closer moves come from a burst of callbacks at the
// start, or from jitter.
constexpr double kRateSpanSeconds = 0.5;
constexpr double kRateGain = 0.5;
constexpr double kMaxRateDeviation = 0.01;

}  // namespace

void StreamClock::Callback(std::int64_t now_ns, std::int64_t frame) {
  if (rate_ <= 0) {
    return;
  }
  if (!started_ || frame <= ref_frame_) {
    Restart(now_ns, frame);
    return;
  }
  const auto now = static_cast<double>(now_ns);
  const double predicted = ref_ns_ + static_cast<double>(frame - ref_frame_) * ns_per_frame_;
  const double late = now - predicted;
  if (std::abs(late) > kRestartErrorNs) {
    Restart(now_ns, frame);
    return;
  }
  ref_ns_ = predicted;
  ref_frame_ = frame;
  if (late <= kJitterNs) {
    late_count_ = 0;
    if (late < 0) {
      MoveLine(late);
    }
    return;
  }
  if (late_count_ == 0) {
    late_since_frame_ = frame;
    least_late_ns_ = late;
  }
  ++late_count_;
  least_late_ns_ = std::min(least_late_ns_, late);
  const double late_for_ns = static_cast<double>(frame - late_since_frame_) * ns_per_frame_;
  if (late_count_ >= kSetBackCallbacks && late_for_ns >= kSetBackAfterNs) {
    late_count_ = 0;
    MoveLine(least_late_ns_);
  }
}

void StreamClock::MoveLine(double by_ns) {
  ref_ns_ += by_ns;
  const auto frames = static_cast<double>(ref_frame_ - moved_at_frame_);
  moved_at_frame_ = ref_frame_;
  if (frames >= kRateSpanSeconds * rate_) {
    const double nominal = kNsPerSecond / rate_;
    ns_per_frame_ =
        std::clamp(ns_per_frame_ + kRateGain * by_ns / frames, nominal * (1 - kMaxRateDeviation),
                   nominal * (1 + kMaxRateDeviation));
  }
}

std::int64_t StreamClock::FrameAt(std::int64_t instant_ns) const {
  if (!started_) {
    return 0;
  }
  const double frames = (static_cast<double>(instant_ns) - ref_ns_) / ns_per_frame_;
  return ref_frame_ + std::llround(frames);
}

void StreamClock::Reset(int rate) {
  rate_ = rate;
  started_ = false;
}

void StreamClock::Restart(std::int64_t now_ns, std::int64_t frame) {
  started_ = true;
  late_count_ = 0;
  ns_per_frame_ = kNsPerSecond / rate_;
  ref_ns_ = static_cast<double>(now_ns);
  ref_frame_ = frame;
  moved_at_frame_ = frame;
}

}  // namespace tempolaris
