#include "sound/playback_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tempolaris {
namespace {

// A sound placed on an instant that had passed by more than this when its
// frames were filled (the machine slept) is dropped: heard later it would no
// longer belong to its instant.
constexpr std::int64_t kStaleAfterNs = 1'000'000'000;
// Retired sounds are freed by the worker; room for a few without allocating
// in the audio callback.
constexpr std::size_t kRetiredRoom = 16;

std::size_t SizeOf(const PlaybackBuffer::Samples& s) {
  return s ? s->size() : 0;
}

}  // namespace

void PlaybackBuffer::Begin(std::size_t frame_bytes, int rate, std::int64_t lead_frames,
                           bool paced_by_server) {
  std::lock_guard lock(mutex_);
  frame_bytes_ = std::max<std::size_t>(frame_bytes, 1);
  rate_ = rate;
  lead_frames_ = lead_frames;
  clock_.Reset(rate, paced_by_server);
  stream_frame_ = 0;
  retired_.reserve(kRetiredRoom);
}

PlaybackBuffer::Ticket PlaybackBuffer::Announce(bool ahead) {
  std::lock_guard lock(mutex_);
  ++(ahead ? announced_ahead_ : announced_now_);
  return Ticket{cuts_, withdrawals_, ahead};
}

bool PlaybackBuffer::Stale(const Ticket& ticket) const {
  return ticket.ahead ? ticket.withdrawals != withdrawals_ : ticket.cuts != cuts_;
}

void PlaybackBuffer::Cut() {
  // Declared before the lock so the sound is freed after unlocking: the
  // audio callback never waits for a large free.
  Samples old;
  std::lock_guard lock(mutex_);
  old.swap(samples_);
  position_ = 0;
  cut_at_ns_.reset();
  ++cuts_;
  announced_now_ = 0;
}

bool PlaybackBuffer::Place(Ticket ticket, Samples samples, std::int64_t start_ns) {
  std::vector<Samples> retired;
  std::lock_guard lock(mutex_);
  retired.swap(retired_);
  retired_.reserve(kRetiredRoom);
  if (Stale(ticket)) {
    return false;  // samples are freed on return, after the lock is released
  }
  --(ticket.ahead ? announced_ahead_ : announced_now_);
  // After those on the same instant: of two, the later call sounds.
  const auto it = std::find_if(placed_.begin(), placed_.end(),
                               [&](const Placed& p) { return p.start_ns > start_ns; });
  placed_.insert(it, Placed{std::move(samples), start_ns, ticket.ahead});
  return true;
}

bool PlaybackBuffer::Drop(Ticket ticket) {
  std::lock_guard lock(mutex_);
  if (Stale(ticket)) {
    return false;
  }
  --(ticket.ahead ? announced_ahead_ : announced_now_);
  return true;
}

void PlaybackBuffer::Withdraw(std::int64_t now_ns) {
  std::vector<Placed> withdrawn;
  std::lock_guard lock(mutex_);
  ++withdrawals_;
  announced_ahead_ = 0;
  const auto it = std::find_if(placed_.begin(), placed_.end(),
                               [&](const Placed& p) { return p.start_ns > now_ns; });
  withdrawn.assign(std::make_move_iterator(it), std::make_move_iterator(placed_.end()));
  placed_.erase(it, placed_.end());
}

void PlaybackBuffer::CutAt(std::int64_t instant_ns) {
  std::lock_guard lock(mutex_);
  cut_at_ns_ = instant_ns;
}

std::int64_t PlaybackBuffer::FrameOf(std::int64_t instant_ns) const {
  return clock_.FrameAt(instant_ns) - lead_frames_;
}

void PlaybackBuffer::Fill(std::span<std::uint8_t> out, std::uint8_t silence, std::int64_t now_ns) {
  std::lock_guard lock(mutex_);
  clock_.Callback(now_ns, stream_frame_);
  const auto frames = static_cast<std::int64_t>(out.size() / frame_bytes_);
  std::int64_t done = 0;
  for (;;) {
    // The next start or cut within this buffer, in order.
    std::int64_t at = frames;
    bool start = false;
    if (!placed_.empty()) {
      at = FrameOf(placed_.front().start_ns) - stream_frame_;
      start = true;
    }
    if (cut_at_ns_) {
      const std::int64_t cut = FrameOf(*cut_at_ns_) - stream_frame_;
      if (cut < at) {
        at = cut;
        start = false;
      }
    }
    if (at >= frames) {
      break;
    }
    at = std::max(at, done);
    Copy(out.subspan(static_cast<std::size_t>(done) * frame_bytes_,
                     static_cast<std::size_t>(at - done) * frame_bytes_),
         silence);
    done = at;
    Retire();
    if (!start) {
      cut_at_ns_.reset();
      continue;
    }
    Placed next = std::move(placed_.front());
    placed_.erase(placed_.begin());
    if (now_ns - next.start_ns <= kStaleAfterNs && (clock_.Locked() || !next.ahead)) {
      samples_ = std::move(next.samples);
    } else if (retired_.size() < retired_.capacity()) {
      retired_.push_back(std::move(next.samples));
    }
    // A cut meant for the sound before this one is spent.
    if (cut_at_ns_ && *cut_at_ns_ <= next.start_ns) {
      cut_at_ns_.reset();
    }
  }
  Copy(out.subspan(static_cast<std::size_t>(done) * frame_bytes_), silence);
  stream_frame_ += frames;
}

// The sound in progress ends here; the worker frees it.
void PlaybackBuffer::Retire() {
  if (samples_ && retired_.size() < retired_.capacity()) {
    retired_.push_back(std::move(samples_));
  }
  samples_.reset();
  position_ = 0;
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
  return announced_now_ > 0 || announced_ahead_ > 0 || !placed_.empty() ||
         position_ < SizeOf(samples_);
}

void PlaybackBuffer::ReleaseFinished() {
  Samples old;
  std::vector<Samples> retired;
  std::lock_guard lock(mutex_);
  retired.swap(retired_);
  retired_.reserve(kRetiredRoom);
  if (position_ >= SizeOf(samples_)) {
    old.swap(samples_);
    position_ = 0;
  }
}

}  // namespace tempolaris
