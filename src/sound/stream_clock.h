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
// follow them, by the least of their delays. Through a sound server a long
// buffer's callbacks say less (see stream_clock.cpp): there the line, once
// it holds, moves in small steps. The line runs at the nominal rate: a
// device a little fast is followed at once, one a little slow by those
// moves. A rate estimated from the moves took a server's chunked callbacks
// for drift.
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
  // Enough callbacks on one line to place a sound by it. Through a sound
  // server, a long buffer's first callbacks may all come late by part of the
  // sink's period, more with each: their line holds once a spell of late
  // callbacks has ended on it, or after as many callbacks as a server may
  // keep late in a row, none of them late.
  bool Locked() const;
  // The stream starts again (another device); paced_by_server: a sound
  // server, not the stream, decides when the callbacks come.
  void Reset(int rate, bool paced_by_server);

 private:
  // callbacks_on_line: how far the new line is trusted (see Locked).
  void Restart(std::int64_t now_ns, std::int64_t frame, int callbacks_on_line);
  void MoveLine(double by_ns);
  // How far the late callbacks so far mean the stream was set back; 0 while
  // they do not.
  double SetBackNs(double late_for_ns, double buffer_ns) const;
  // The most the line moves at once towards an earlier callback.
  double EarlierStepNs() const;

  int rate_ = 0;
  bool paced_by_server_ = false;
  bool started_ = false;
  // Since the line last started over from a callback far off it.
  int callbacks_ = 0;
  bool long_server_buffer_ = false;
  // A spell of late callbacks has ended on the line.
  bool line_held_ = false;
  // The line: the instant of ref_frame_, and the nominal length of a frame.
  double ref_ns_ = 0;
  std::int64_t ref_frame_ = 0;
  double ns_per_frame_ = 0;
  // The callbacks late by more than jitter since the last one that was not.
  int late_count_ = 0;
  std::int64_t late_since_frame_ = 0;
  double least_late_ns_ = 0;
  double most_late_ns_ = 0;
};

}  // namespace tempolaris
