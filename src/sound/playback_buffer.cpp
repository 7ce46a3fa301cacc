#include "sound/playback_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tempolaris {
namespace {

std::size_t SizeOf(const PlaybackBuffer::Samples& s) {
  return s ? s->size() : 0;
}

}  // namespace

PlaybackBuffer::Ticket PlaybackBuffer::Cut(bool sound_follows) {
  // Declared before the lock so the old sound is freed after unlocking: the
  // audio callback never waits for a large free.
  Samples old;
  std::lock_guard lock(mutex_);
  old.swap(samples_);
  position_ = 0;
  pending_ = sound_follows;
  return ++ticket_;
}

bool PlaybackBuffer::Start(Ticket ticket, Samples samples) {
  std::lock_guard lock(mutex_);
  if (ticket != ticket_) {
    return false;  // samples are freed on return, after the lock is released
  }
  samples_.swap(samples);
  position_ = 0;
  pending_ = false;
  return true;
}

void PlaybackBuffer::Drop(Ticket ticket) {
  std::lock_guard lock(mutex_);
  if (ticket == ticket_) {
    pending_ = false;
  }
}

void PlaybackBuffer::Fill(std::span<std::uint8_t> out, std::uint8_t silence) {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(out.size(), SizeOf(samples_) - position_);
  if (n > 0) {
    std::memcpy(out.data(), samples_->data() + position_, n);
    position_ += n;
  }
  std::memset(out.data() + n, silence, out.size() - n);
}

bool PlaybackBuffer::Playing() const {
  std::lock_guard lock(mutex_);
  return pending_ || position_ < SizeOf(samples_);
}

void PlaybackBuffer::ReleaseFinished() {
  Samples old;
  std::lock_guard lock(mutex_);
  if (position_ >= SizeOf(samples_)) {
    old.swap(samples_);
    position_ = 0;
  }
}

}  // namespace tempolaris
