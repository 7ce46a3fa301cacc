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

void PlaybackBuffer::Begin(std::size_t frame_bytes, int rate) {
  std::lock_guard lock(mutex_);
  frame_bytes_ = std::max<std::size_t>(frame_bytes, 1);
  clock_.Reset(rate);
  stream_frame_ = 0;
}

PlaybackBuffer::Ticket PlaybackBuffer::Announce() {
  // Declared before the lock so a sound is freed after unlocking: the audio
  // callback never waits for a large free.
  Samples old;
  std::lock_guard lock(mutex_);
  old.swap(next_);
  pending_ = true;
  return ++ticket_;
}

PlaybackBuffer::Ticket PlaybackBuffer::Cut() {
  Samples old;
  Samples old_next;
  std::lock_guard lock(mutex_);
  old.swap(samples_);
  old_next.swap(next_);
  position_ = 0;
  pending_ = false;
  return ++ticket_;
}

bool PlaybackBuffer::Start(Ticket ticket, Samples samples, std::int64_t start_ns) {
  Samples retired;
  std::lock_guard lock(mutex_);
  retired.swap(retired_);
  if (ticket != ticket_) {
    return false;  // samples are freed on return, after the lock is released
  }
  next_.swap(samples);
  next_start_ns_ = start_ns;
  pending_ = false;
  return true;
}

void PlaybackBuffer::Drop(Ticket ticket) {
  Samples old;
  std::lock_guard lock(mutex_);
  if (ticket == ticket_) {
    old.swap(samples_);
    position_ = 0;
    pending_ = false;
  }
}

void PlaybackBuffer::Fill(std::span<std::uint8_t> out, std::uint8_t silence, std::int64_t now_ns) {
  std::lock_guard lock(mutex_);
  clock_.Callback(now_ns, stream_frame_);
  const auto frames = static_cast<std::int64_t>(out.size() / frame_bytes_);
  std::size_t done = 0;
  if (next_) {
    const std::int64_t offset = clock_.FrameAt(next_start_ns_) - stream_frame_;
    if (offset < frames) {
      // The sound in progress is cut off at the frame the next one starts.
      done = static_cast<std::size_t>(std::max<std::int64_t>(offset, 0)) * frame_bytes_;
      Copy(out.first(done), silence);
      // Freed by the worker, not here.
      retired_ = std::move(samples_);
      samples_ = std::move(next_);
      position_ = 0;
    }
  }
  Copy(out.subspan(done), silence);
  stream_frame_ += frames;
}

void PlaybackBuffer::Copy(std::span<std::uint8_t> out, std::uint8_t silence) {
  const std::size_t n = std::min(out.size(), SizeOf(samples_) - position_);
  if (n > 0) {
    std::memcpy(out.data(), samples_->data() + position_, n);
    position_ += n;
  }
  std::memset(out.data() + n, silence, out.size() - n);
}

bool PlaybackBuffer::Playing() const {
  std::lock_guard lock(mutex_);
  return pending_ || next_ || position_ < SizeOf(samples_);
}

void PlaybackBuffer::ReleaseFinished() {
  Samples old;
  Samples retired;
  std::lock_guard lock(mutex_);
  retired.swap(retired_);
  if (position_ >= SizeOf(samples_)) {
    old.swap(samples_);
    position_ = 0;
  }
}

}  // namespace tempolaris
