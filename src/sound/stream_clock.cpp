#include "sound/stream_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tempolaris {
namespace {

constexpr double kNsPerSecond = 1e9;
// The loop's bandwidth narrows as callbacks accumulate, as an average over a
// growing window would: wide at first, so it finds within a second or two a
// device that runs a little fast or slow; narrow later, so that a callback
// woken late, or a stream that stalls for a few milliseconds, moves the
// sounds that follow by a fraction of a millisecond each.
constexpr double kFirstBandwidthHz = 1.0;
constexpr int kWideCallbacks = 12;
constexpr double kSettledBandwidthHz = 0.03;
// No device strays this far from its nominal rate; a larger estimate comes
// from a burst of callbacks at start, not from the device.
constexpr double kMaxRateDeviation = 0.02;
// A callback this far off the loop's prediction means the stream stalled or
// the machine slept: the loop starts over from it.
constexpr double kRestartErrorNs = 0.25 * kNsPerSecond;

double Bandwidth(int callbacks) {
  const double narrowing =
      static_cast<double>(kWideCallbacks) / std::max(callbacks, kWideCallbacks);
  return std::max(kSettledBandwidthHz, kFirstBandwidthHz * narrowing);
}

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
  const double omega =
      2 * std::numbers::pi * Bandwidth(callbacks_) * frames * ns_per_frame_ / kNsPerSecond;
  const double b = std::numbers::sqrt2 * omega;
  const double c = omega * omega;
  ref_ns_ = predicted + b * error;
  ref_frame_ = frame;
  const double nominal = kNsPerSecond / rate_;
  ns_per_frame_ = std::clamp(ns_per_frame_ + c * error / frames, nominal * (1 - kMaxRateDeviation),
                             nominal * (1 + kMaxRateDeviation));
  if (Bandwidth(callbacks_) > kSettledBandwidthHz) {
    ++callbacks_;  // no further once settled, so it never overflows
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
  callbacks_ = 0;
  ref_ns_ = static_cast<double>(now_ns);
  ref_frame_ = frame;
  ns_per_frame_ = kNsPerSecond / rate_;
}

}  // namespace tempolaris
