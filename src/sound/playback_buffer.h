// The sounds of one output stream, shared between the player's worker and the
// audio callback: the one that sounds now, and those placed to start at the
// stream frames of their instants. Each sound cuts off the one before it when
// it starts.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "sound/stream_clock.h"

namespace tempolaris {

class PlaybackBuffer {
 public:
  // One request to play, from its announcement until it is placed or dropped.
  struct Ticket {
    std::uint64_t cuts = 0;
    std::uint64_t withdrawals = 0;
    // Handed ahead of its instant, rather than wanted at once.
    bool ahead = false;
  };
  // Shared, so the player can keep the last converted sound for a repeat.
  using Samples = std::shared_ptr<const std::vector<std::uint8_t>>;

  // A new stream: frames of frame_bytes at rate, counted from 0; lead_frames
  // is how long a filled frame takes to be heard; paced_by_server: the
  // stream goes through a sound server.
  void Begin(std::size_t frame_bytes, int rate, std::int64_t lead_frames = 0,
             bool paced_by_server = false);

  // A sound is on its way: the buffer counts as playing until it is placed,
  // dropped, or made stale.
  Ticket Announce(bool ahead);
  // Silences the sound in progress at the next fill, and no sound announced
  // before for the present starts. Sounds placed ahead stay.
  void Cut();
  // Places samples (in the device format) to be heard from instant start_ns,
  // unless a Cut (for a sound of the present) or a Withdraw (for one ahead)
  // came after its announcement. An instant already passed starts them at the
  // next fill. One handed ahead whose turn comes before the stream keeps its
  // beat is left out: it would sound off its instant.
  bool Place(Ticket ticket, Samples samples, std::int64_t start_ns);
  // The announced sound will not be placed after all; false when it was
  // stale already.
  bool Drop(Ticket ticket);
  // Sounds placed to start after now_ns are never heard, nor any announced
  // ahead before this.
  void Withdraw(std::int64_t now_ns);
  // Another stream's sound starts at instant_ns: the one sounding then here
  // ends there.
  void CutAt(std::int64_t instant_ns);

  // Audio thread: a callback at now_ns wants the next bytes of the stream.
  void Fill(std::span<std::uint8_t> out, std::uint8_t silence, std::int64_t now_ns);

  bool Playing() const;
  // Frees what has played to its end or was cut off.
  void ReleaseFinished();

 private:
  struct Placed {
    Samples samples;
    std::int64_t start_ns;
    bool ahead;
  };

  std::int64_t FrameOf(std::int64_t instant_ns) const;
  void Copy(std::span<std::uint8_t> out, std::uint8_t silence);
  void Retire();
  bool Stale(const Ticket& ticket) const;

  mutable std::mutex mutex_;
  std::size_t frame_bytes_ = 1;
  int rate_ = 0;
  std::int64_t lead_frames_ = 0;
  StreamClock clock_{0};
  // Frames handed out since Begin.
  std::int64_t stream_frame_ = 0;
  Samples samples_;
  std::size_t position_ = 0;
  // In the order of their instants.
  std::vector<Placed> placed_;
  std::optional<std::int64_t> cut_at_ns_;
  // Sounds the callback let go, kept for the worker to free.
  std::vector<Samples> retired_;
  std::uint64_t cuts_ = 0;
  std::uint64_t withdrawals_ = 0;
  // Announced and not yet stale, by kind.
  int announced_now_ = 0;
  int announced_ahead_ = 0;
};

}  // namespace tempolaris
