#include "sound/stream_clock.h"

#include <cmath>
#include <numbers>

namespace tempolaris {
namespace {

constexpr double kNsPerSecond = 1e9;
// Wide at first, so the loop finds a device that runs a little fast or slow
// within seconds; narrow later, so one callback woken late moves a sound by
// a fraction of a millisecond only.
constexpr double kSettlingBandwidthHz = 1.0;
constexpr double kSettledBandwidthHz = 0.1;
constexpr int kSettlingCallbacks = 40;
// A callback this far off the loop's prediction means the stream stalled or
// the machine slept: the loop starts over from it.
constexpr double kRestartErrorNs = 0.25 * kNsPerSecond;

}  // namespace

void StreamClock::Callback(std::int64_t now_ns, std::int64_t frame) {
  if (rate_ <= 0) {
    return;
  }
  if (!started_ || frame <= ref_frame_) {
    Restart(now_ns, frame);
    return;
  }
  const auto frames = static_cast<double>(frame - ref_frame_);
  const double predicted = ref_ns_ + frames * ns_per_frame_;
  const double error = static_cast<double>(now_ns) - predicted;
  if (std::abs(error) > kRestartErrorNs) {
    Restart(now_ns, frame);
    return;
  }
  // Second-order loop: b pulls the phase, c the rate (Adriaensen's DLL).
  const double bandwidth =
      callbacks_ < kSettlingCallbacks ? kSettlingBandwidthHz : kSettledBandwidthHz;
  const double omega = 2 * std::numbers::pi * bandwidth * frames * ns_per_frame_ / kNsPerSecond;
  const double b = std::numbers::sqrt2 * omega;
  const double c = omega * omega;
  ref_ns_ = predicted + b * error;
  ref_frame_ = frame;
  ns_per_frame_ += c * error / frames;
  ++callbacks_;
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
  callbacks_ = 0;
  ref_ns_ = static_cast<double>(now_ns);
  ref_frame_ = frame;
  ns_per_frame_ = kNsPerSecond / rate_;
}

}  // namespace tempolaris
