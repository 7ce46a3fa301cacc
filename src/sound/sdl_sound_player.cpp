#include "sound/sdl_sound_player.h"

#include <algorithm>
#include <utility>

#include "sound/sound_catalogue.h"
#include "sound/wav_reader.h"

namespace tempolaris {
namespace {

// A sound that could not start within this time is dropped: heard later it
// would no longer belong to what the user did.
constexpr std::chrono::milliseconds kStaleAfter{1000};
constexpr std::int64_t kNsPerMs = 1'000'000;
// The long stream, for the seconds tick. On a sound server 16384 frames at
// 48 kHz, a 341 ms buffer: SDL's thread and the server wake three times a
// second, not twelve, and the server's deeper buffer rides out a busy spell
// of the machine. What a callback filled still sounds, so a tick withdrawn up
// to two buffers before its instant is heard; every other sound handed ahead
// goes to the short stream, where a withdrawal reaches it until its instant.
// Played directly the buffer stays at 85 ms: SDL's file driver, which the
// end-to-end tests hear, writes a whole buffer at a time and has no second
// stream.
constexpr AudioDevice::Frames kAheadFrames{16384, 4096};
// A tick handed over less than two of the long stream's buffers, and this
// margin for converting it, before its instant goes to the short stream.
constexpr std::int64_t kAheadMarginNs = 100 * kNsPerMs;
constexpr std::int64_t kAheadLeadBeforeOpenNs = 300 * kNsPerMs;
// The short stream: 512 frames, about 11 ms.
constexpr AudioDevice::Frames kAtOnceFrames{512, 512};
// The worker looks again at least this often, whatever the schedule says.
constexpr std::chrono::minutes kLongestSleep{10};

SteadyTime Now() {
  return std::chrono::steady_clock::now();
}

bool SameFormat(const DeviceFormat& a, const DeviceFormat& b) {
  return a.rate == b.rate && a.format == b.format && a.channels == b.channels;
}

}  // namespace

PlayerStream StreamFor(SoundKind kind, std::int64_t lead_ns, std::int64_t long_lead_ns) {
  return kind == SoundKind::EverySecond && lead_ns >= long_lead_ns ? PlayerStream::Long
                                                                   : PlayerStream::Short;
}

SdlSoundPlayer::SdlSoundPlayer(Options options)
    : options_(options),
      ahead_lead_ns_(kAheadLeadBeforeOpenNs),
      device_(buffer_, kAheadFrames),
      at_once_device_(at_once_buffer_, kAtOnceFrames) {
  worker_ = std::thread([this] { Run(); });
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, options_.startup_wait, [this] { return first_attempt_done_; });
}

SdlSoundPlayer::~SdlSoundPlayer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool SdlSoundPlayer::Available() {
  std::lock_guard lock(mutex_);
  if (!available_) {
    demand_ = true;
    wake_.notify_all();
  }
  return available_;
}

void SdlSoundPlayer::Play(const std::string& name, std::int64_t due_ms, SoundKind kind) {
  if (!FindSound(name)) {
    Stop();
    return;
  }
  const std::int64_t start_ns = due_ms * kNsPerMs;
  const std::int64_t lead_ns = start_ns - BootTimeNs();
  const bool ahead = lead_ns > 0;
  const bool economical = StreamFor(kind, lead_ns, ahead_lead_ns_.load()) == PlayerStream::Long;
  const PlaybackBuffer::Ticket ticket = (economical ? buffer_ : at_once_buffer_).Announce(ahead);
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(Request{name, ticket, Now(), start_ns, economical});
  }
  wake_.notify_all();
}

void SdlSoundPlayer::Stop() {
  buffer_.Cut();
  at_once_buffer_.Cut();
}

void SdlSoundPlayer::Withdraw() {
  const std::int64_t now_ns = BootTimeNs();
  buffer_.Withdraw(now_ns);
  at_once_buffer_.Withdraw(now_ns);
}

bool SdlSoundPlayer::IsPlaying() const {
  return buffer_.Playing() || at_once_buffer_.Playing();
}

bool SdlSoundPlayer::DeviceOpen() const {
  std::lock_guard lock(mutex_);
  return device_open_;
}

bool SdlSoundPlayer::AtOnceStreamOpen() const {
  std::lock_guard lock(mutex_);
  return at_once_open_;
}

std::optional<DeviceFormat> SdlSoundPlayer::OutputFormat() const {
  std::lock_guard lock(mutex_);
  return output_format_;
}

void SdlSoundPlayer::Run() {
  TryOpen(Now());
  Publish();
  std::unique_lock lock(mutex_);
  first_attempt_done_ = true;
  wake_.notify_all();
  while (!quit_) {
    const SteadyTime now = Now();
    SteadyTime wake_at = std::min(schedule_.NextWake(state_, now), now + kLongestSleep);
    if (at_once_device_.IsOpen()) {
      wake_at = std::min(wake_at, now + options_.timing.health_check);
    }
    wake_.wait_until(lock, wake_at, [this] { return quit_ || !requests_.empty() || demand_; });
    if (quit_) {
      break;
    }
    std::deque<Request> requests = std::exchange(requests_, {});
    const bool demand = std::exchange(demand_, false);
    lock.unlock();
    Step(std::move(requests), demand);
    Publish();
    lock.lock();
  }
  lock.unlock();
  ForgetConverted();
  at_once_device_.Close();
  device_.EndThread();
}

void SdlSoundPlayer::Step(std::deque<Request> requests, bool demand) {
  const SteadyTime now = Now();
  if (state_ == DeviceState::Open && device_.Lost()) {
    // Reopen at once: a new default device may already be there.
    buffer_.Cut();
    CloseDevice();
    state_ = DeviceState::Unavailable;
    TryOpen(now);
  }
  if (at_once_device_.IsOpen() && at_once_device_.Lost()) {
    at_once_buffer_.Cut();
    at_once_device_.Close();
  }
  const bool asked = !requests.empty() || demand;
  if (state_ == DeviceState::IdleClosed && !requests.empty()) {
    TryOpen(now);
  } else if (state_ == DeviceState::Unavailable &&
             ((asked && schedule_.DemandRetryAllowed(now)) || schedule_.PeriodicRetryDue(now))) {
    TryOpen(now);
  }
  for (const Request& request : requests) {
    StartSound(request, now);
  }
  CloseIdleAtOnceStream(now);
  if (state_ != DeviceState::Open) {
    return;
  }
  if (buffer_.Playing()) {
    schedule_.Busy(now);
  } else {
    buffer_.ReleaseFinished();
    if (schedule_.IdleCloseDue(now) && !device_.CapturesToFile() && !at_once_device_.IsOpen()) {
      CloseDevice();
      state_ = DeviceState::IdleClosed;
    }
  }
}

void SdlSoundPlayer::TryOpen(SteadyTime now) {
  schedule_.AttemptMade(now);
  if (device_.Open()) {
    state_ = DeviceState::Open;
    schedule_.Busy(now);
    ahead_lead_ns_ = 2 * device_.BufferNs() + kAheadMarginNs;
  } else {
    state_ = DeviceState::Unavailable;
  }
}

// The short stream opens only where the long one could: both are the same
// default device.
bool SdlSoundPlayer::OpenAtOnceStream(SteadyTime now) {
  if (state_ != DeviceState::Open || device_.CapturesToFile()) {
    return false;
  }
  if (at_once_device_.IsOpen() || at_once_device_.Open()) {
    at_once_busy_ = now;
    return true;
  }
  return false;
}

void SdlSoundPlayer::CloseIdleAtOnceStream(SteadyTime now) {
  if (!at_once_device_.IsOpen()) {
    return;
  }
  if (at_once_buffer_.Playing()) {
    at_once_busy_ = now;
    return;
  }
  at_once_buffer_.ReleaseFinished();
  if (now - at_once_busy_ >= options_.at_once_idle_close) {
    at_once_device_.Close();
  }
}

void SdlSoundPlayer::StartSound(const Request& request, SteadyTime now) {
  PlaybackBuffer& asked = request.economical ? buffer_ : at_once_buffer_;
  if (state_ != DeviceState::Open || Now() - request.asked_at > kStaleAfter) {
    asked.Drop(request.ticket);
    return;
  }
  // Without a short stream (SDL's file driver for tests, or a device that
  // takes only one stream) every sound goes to the long one.
  const bool at_once = !request.economical && OpenAtOnceStream(now);
  PlaybackBuffer& target = at_once ? at_once_buffer_ : buffer_;
  PlaybackBuffer& other = at_once ? buffer_ : at_once_buffer_;
  const auto image = FindSound(request.name);
  PlaybackBuffer::Samples samples = image ? Converted(*image) : nullptr;
  if (samples && at_once && !SameFormat(at_once_device_.Format(), device_.Format())) {
    const auto wav = ReadWav(*image);
    auto own = wav ? ConvertForDevice(*wav, at_once_device_.Format()) : std::nullopt;
    samples = own ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*own)) : nullptr;
  }
  if (!samples) {
    asked.Drop(request.ticket);
    return;
  }
  PlaybackBuffer::Ticket ticket = request.ticket;
  if (&target != &asked) {
    // Moved to the other stream, unless a Stop came meanwhile.
    if (!asked.Drop(request.ticket)) {
      return;
    }
    ticket = target.Announce(request.ticket.ahead);
  }
  // One handed over shortly before its instant still starts on it.
  const std::int64_t start_ns = std::max(request.start_ns, BootTimeNs());
  if (target.Place(ticket, std::move(samples), start_ns)) {
    other.CutAt(start_ns);
    schedule_.Busy(now);
  }
}

PlaybackBuffer::Samples SdlSoundPlayer::Converted(std::span<const std::uint8_t> image) {
  if (converted_ && converted_image_ == image.data()) {
    return converted_;
  }
  // Freed before converting the next: one converted sound at a time.
  ForgetConverted();
  const auto wav = ReadWav(image);
  auto samples = wav ? ConvertForDevice(*wav, device_.Format()) : std::nullopt;
  if (!samples) {
    return nullptr;
  }
  converted_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*samples));
  converted_image_ = image.data();
  return converted_;
}

void SdlSoundPlayer::CloseDevice() {
  ForgetConverted();
  at_once_device_.Close();
  device_.Close();
}

void SdlSoundPlayer::ForgetConverted() {
  // The next device may want another format.
  converted_.reset();
  converted_image_ = nullptr;
}

void SdlSoundPlayer::Publish() {
  std::lock_guard lock(mutex_);
  available_ = state_ != DeviceState::Unavailable;
  device_open_ = state_ == DeviceState::Open;
  at_once_open_ = at_once_device_.IsOpen();
  if (device_open_) {
    output_format_ = device_.Format();
  }
}

}  // namespace tempolaris
