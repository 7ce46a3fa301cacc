#include "sound/stream_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// A sound server hands out room only when its sink wakes, so the callbacks
// of a long buffer come late by part of the sink's period, a little more
// with each, and back on the line every few seconds: up to about 15 late in
// a row. Nor is the period fixed: it changes as the sink's other streams
// come and go, and a period that divides the buffer keeps every callback
// late by the same amount for as long as it lasts. None of that moves the
// stream, which plays on from the server's share of the buffer; only a
// callback late by a good part of the buffer can have let that run dry.
constexpr int kServerLateInARow = 24;
constexpr double kServerRunDryShare = 1.0 / 3;
// Short of that, a line that has held follows such a stream no faster than
// 0.1 %, well beyond a sound card's drift from the system clock, and back
// towards earlier callbacks in small steps: bigger moves are the server's
// changing period, not the stream, and would be heard as a step in the
// beat. A line that never held follows a long late spell at once: it was
// off from the start.
constexpr double kDriftShare = 1e-3;
constexpr double kServerStepNs = 0.5 * kNsPerMs;
// A shorter buffer through a server holds too little to ride out a late
// callback: the stream runs dry and is set back at once. Followed after
// kSetBackCallbacks, without the wait; should the stream not have been set
// back, the next callback on time moves the line back.
constexpr double kServerLongBufferNs = 50 * kNsPerMs;
// A callback this far off the line means the stream stalled for long or the
// machine slept: the line starts over from it.
constexpr double kRestartErrorNs = 0.25 * kNsPerSecond;
// A line started over from a callback far off it (a stream that held its
// first buffer for a second or two, as a sound server's newly opened one
// does) places sounds again from the next callback on: the one that ended
// the hold came whenever the server let go.
constexpr int kLockCallbacks = 2;

}  // namespace

void StreamClock::Callback(std::int64_t now_ns, std::int64_t frame) {
  if (rate_ <= 0) {
    return;
  }
  if (!started_ || frame <= ref_frame_) {
    // A new stream's first callback is taken as it comes.
    Restart(now_ns, frame, kLockCallbacks);
    return;
  }
  const auto now = static_cast<double>(now_ns);
  const double buffer_ns = static_cast<double>(frame - ref_frame_) * ns_per_frame_;
  const double predicted = ref_ns_ + buffer_ns;
  const double late = now - predicted;
  if (std::abs(late) > kRestartErrorNs) {
    Restart(now_ns, frame, 1);
    return;
  }
  ref_ns_ = predicted;
  ref_frame_ = frame;
  ++callbacks_;
  long_server_buffer_ = paced_by_server_ && buffer_ns >= kServerLongBufferNs;
  if (late <= kJitterNs) {
    if (late < 0) {
      MoveLine(std::max(late, -EarlierStepNs()));
    }
    if (late_count_ > 0) {
      line_held_ = true;
    }
    late_count_ = 0;
    return;
  }
  if (late_count_ == 0) {
    late_since_frame_ = frame;
    least_late_ns_ = std::numeric_limits<double>::infinity();
    most_late_ns_ = late;
  } else {
    // Not the first: it may have caught the set-back halfway.
    least_late_ns_ = std::min(least_late_ns_, late);
    most_late_ns_ = std::max(most_late_ns_, late);
  }
  ++late_count_;
  const double late_for_ns = static_cast<double>(frame - late_since_frame_) * ns_per_frame_;
  const double set_back_ns = SetBackNs(late_for_ns, buffer_ns);
  if (set_back_ns > 0) {
    late_count_ = 0;
    MoveLine(set_back_ns);
  }
}

double StreamClock::SetBackNs(double late_for_ns, double buffer_ns) const {
  if (late_count_ < kSetBackCallbacks) {
    return 0;
  }
  if (!paced_by_server_) {
    return late_for_ns >= kSetBackAfterNs ? least_late_ns_ : 0;
  }
  if (buffer_ns < kServerLongBufferNs) {
    return least_late_ns_;
  }
  if (late_for_ns >= kSetBackAfterNs && most_late_ns_ >= buffer_ns * kServerRunDryShare) {
    return least_late_ns_;
  }
  if (late_count_ < kServerLateInARow) {
    return 0;
  }
  // A line that never held was off from the start: the late spell shows it.
  return line_held_ ? std::min(least_late_ns_, late_for_ns * kDriftShare) : least_late_ns_;
}

double StreamClock::EarlierStepNs() const {
  return long_server_buffer_ && line_held_ ? kServerStepNs
                                           : std::numeric_limits<double>::infinity();
}

void StreamClock::MoveLine(double by_ns) {
  ref_ns_ += by_ns;
}

std::int64_t StreamClock::FrameAt(std::int64_t instant_ns) const {
  if (!started_) {
    return 0;
  }
  const double frames = (static_cast<double>(instant_ns) - ref_ns_) / ns_per_frame_;
  return ref_frame_ + std::llround(frames);
}

bool StreamClock::Locked() const {
  if (!started_ || callbacks_ < kLockCallbacks) {
    return false;
  }
  return !long_server_buffer_ || line_held_ ||
         (callbacks_ >= kServerLateInARow && late_count_ == 0);
}

void StreamClock::Reset(int rate, bool paced_by_server) {
  rate_ = rate;
  ns_per_frame_ = rate > 0 ? kNsPerSecond / rate : 0;
  paced_by_server_ = paced_by_server;
  long_server_buffer_ = false;
  started_ = false;
}

void StreamClock::Restart(std::int64_t now_ns, std::int64_t frame, int callbacks_on_line) {
  started_ = true;
  callbacks_ = callbacks_on_line;
  late_count_ = 0;
  line_held_ = false;
  ref_ns_ = static_cast<double>(now_ns);
  ref_frame_ = frame;
}

}  // namespace tempolaris
