// Where the output stream stands on the boot-time clock: from the instant of
// each audio callback and the stream frame its buffer starts at, a smoothed
// mapping between the two (a delay-locked loop). It knows nothing of sounds.
#pragma once

#include <cstdint>

namespace tempolaris {

class StreamClock {
 public:
  explicit StreamClock(int rate) : rate_(rate) {}

  // A callback ran at now_ns for the buffer that starts at frame.
  void Callback(std::int64_t now_ns, std::int64_t frame);
  // The frame whose buffer is filled at instant_ns; frame 0 before any callback.
  std::int64_t FrameAt(std::int64_t instant_ns) const;
  // The stream starts again (another device).
  void Reset(int rate);

 private:
  void Restart(std::int64_t now_ns, std::int64_t frame);

  int rate_;
  bool started_ = false;
  int callbacks_ = 0;
  // The smoothed instant of ref_frame_, and the smoothed length of a frame.
  double ref_ns_ = 0;
  std::int64_t ref_frame_ = 0;
  double ns_per_frame_ = 0;
};

}  // namespace tempolaris
