// The sounds being played, shared between the player, its worker and the
// audio callback: the one that sounds now, and the one that follows it at
// the stream frame of its instant.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "sound/stream_clock.h"

namespace tempolaris {

class PlaybackBuffer {
 public:
  // Identifies one request to play; a later request or Cut makes it stale.
  using Ticket = std::uint64_t;
  // Shared, so the player can keep the last converted sound for a repeat.
  using Samples = std::shared_ptr<const std::vector<std::uint8_t>>;

  // A new stream: frames of frame_bytes at rate, counted from 0.
  void Begin(std::size_t frame_bytes, int rate);

  // A sound is on its way. The present one plays on until that sound starts
  // and cuts it off; the buffer counts as playing until it is started or
  // dropped.
  Ticket Announce();
  // Silences the sound in progress at the next fill; nothing follows.
  Ticket Cut();
  // Schedules samples (already in the device format) to start at the frame
  // filled at start_ns, unless ticket is stale. An instant already passed
  // starts them at the next fill.
  bool Start(Ticket ticket, Samples samples, std::int64_t start_ns);
  // The request of ticket will not play after all: the present sound is cut.
  void Drop(Ticket ticket);

  // Audio thread: a callback at now_ns wants the next bytes of the stream.
  void Fill(std::span<std::uint8_t> out, std::uint8_t silence, std::int64_t now_ns);

  bool Playing() const;
  // Frees a sound that has played to its end.
  void ReleaseFinished();

 private:
  void Copy(std::span<std::uint8_t> out, std::uint8_t silence);

  mutable std::mutex mutex_;
  std::size_t frame_bytes_ = 1;
  StreamClock clock_{0};
  // Frames handed out since Begin.
  std::int64_t stream_frame_ = 0;
  Samples samples_;
  std::size_t position_ = 0;
  Samples next_;
  // The sound the callback cut off, kept for the worker to free.
  Samples retired_;
  std::int64_t next_start_ns_ = 0;
  Ticket ticket_ = 0;
  bool pending_ = false;
};

}  // namespace tempolaris
