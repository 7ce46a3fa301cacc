// The one sound being played, shared between the player, its worker and the
// audio callback. It holds at most one converted sound.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace tempolaris {

class PlaybackBuffer {
 public:
  // Identifies one request to play; a later Cut makes it stale.
  using Ticket = std::uint64_t;
  // Shared, so the player can keep the last converted sound for a repeat.
  using Samples = std::shared_ptr<const std::vector<std::uint8_t>>;

  // Silences the sound in progress. With a sound to follow, the buffer counts
  // as playing until that ticket is started or dropped.
  Ticket Cut(bool sound_follows);
  // Starts samples (already in the device format) unless ticket is stale.
  bool Start(Ticket ticket, Samples samples);
  // The request of ticket will not play after all.
  void Drop(Ticket ticket);

  // Audio thread: the next bytes of the sound, silence after its end.
  void Fill(std::span<std::uint8_t> out, std::uint8_t silence);

  bool Playing() const;
  // Frees a sound that has played to its end.
  void ReleaseFinished();

 private:
  mutable std::mutex mutex_;
  Samples samples_;
  std::size_t position_ = 0;
  Ticket ticket_ = 0;
  bool pending_ = false;
};

}  // namespace tempolaris
