// Where the output stream stands on the boot-time clock, from the instant of
// each audio callback and the stream frame its buffer starts at. It knows
// nothing of sounds.
//
// A callback comes when the device has room for a buffer, never before, but
// often later: its thread was not woken at once, or the sound server hands
// out room in chunks. The stream's line is therefore the lower envelope of
// the callbacks, not their average: one earlier than the line moves it there
// at once, one later moves it not at all. Only when the callbacks stay late
// for a while (a stall or an underrun set the stream back) does the line
// follow them, by the least of their delays. The line runs at the nominal
// rate: a device a little fast is followed at once, one a little slow by
// those moves. A rate estimated from the moves took a server's chunked
// callbacks for drift.
#pragma once

#include <cstdint>

namespace tempolaris {

class StreamClock {
 public:
  explicit StreamClock(int rate) { Reset(rate, false); }

  // A callback ran at now_ns for the buffer that starts at frame.
  void Callback(std::int64_t now_ns, std::int64_t frame);
  // The frame whose buffer is filled at instant_ns; frame 0 before any callback.
  std::int64_t FrameAt(std::int64_t instant_ns) const;
  // Enough callbacks on one line to place a sound by it.
  bool Locked() const;
  // The stream starts again (another device); paced_by_server: a sound
  // server, not the stream, decides when the callbacks come.
  void Reset(int rate, bool paced_by_server);

 private:
  // callbacks_on_line: how far the new line is trusted (see Locked).
  void Restart(std::int64_t now_ns, std::int64_t frame, int callbacks_on_line);
  void MoveLine(double by_ns);
  // The late callbacks so far mean the stream was set back.
  bool SetBack(double late_for_ns, double buffer_ns) const;

  int rate_ = 0;
  bool paced_by_server_ = false;
  bool started_ = false;
  // Since the line last started over from a callback far off it.
  int callbacks_ = 0;
  // The line: the instant of ref_frame_, and the nominal length of a frame.
  double ref_ns_ = 0;
  std::int64_t ref_frame_ = 0;
  double ns_per_frame_ = 0;
  // The callbacks late by more than jitter since the last one that was not.
  int late_count_ = 0;
  std::int64_t late_since_frame_ = 0;
  double least_late_ns_ = 0;
};

}  // namespace tempolaris
