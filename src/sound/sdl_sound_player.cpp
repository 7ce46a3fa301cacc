#include "sound/sdl_sound_player.h"

#include <utility>

#include "sound/sound_catalogue.h"
#include "sound/wav_reader.h"

namespace tempolaris {
namespace {

// A sound that could not start within this time is dropped: heard later it
// would no longer belong to what the user did.
constexpr std::chrono::milliseconds kStaleAfter{1000};
// Every sound starts this long after its instant: longer than one device
// buffer, so the request is there before the buffer holding its first frame
// is filled, wherever the buffer boundaries fall.
constexpr std::int64_t kLatencyNs = 100'000'000;
constexpr std::int64_t kNsPerMs = 1'000'000;
// The worker looks again at least this often, whatever the schedule says.
constexpr std::chrono::minutes kLongestSleep{10};

SteadyTime Now() {
  return std::chrono::steady_clock::now();
}

}  // namespace

SdlSoundPlayer::SdlSoundPlayer(Options options) : options_(options) {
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

void SdlSoundPlayer::Play(const std::string& name, std::int64_t due_ms) {
  if (!FindSound(name)) {
    buffer_.Cut();
    return;
  }
  const PlaybackBuffer::Ticket ticket = buffer_.Announce();
  {
    std::lock_guard lock(mutex_);
    request_ = Request{name, ticket, Now(), due_ms * kNsPerMs + kLatencyNs};
  }
  wake_.notify_all();
}

void SdlSoundPlayer::Stop() {
  buffer_.Cut();
  std::lock_guard lock(mutex_);
  request_.reset();
}

bool SdlSoundPlayer::IsPlaying() const {
  return buffer_.Playing();
}

bool SdlSoundPlayer::DeviceOpen() const {
  std::lock_guard lock(mutex_);
  return device_open_;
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
    const SteadyTime wake_at = std::min(schedule_.NextWake(state_, now), now + kLongestSleep);
    wake_.wait_until(lock, wake_at, [this] { return quit_ || request_ || demand_; });
    if (quit_) {
      break;
    }
    std::optional<Request> request = std::exchange(request_, std::nullopt);
    const bool demand = std::exchange(demand_, false);
    lock.unlock();
    Step(std::move(request), demand);
    Publish();
    lock.lock();
  }
  lock.unlock();
  ForgetConverted();
  device_.EndThread();
}

void SdlSoundPlayer::Step(std::optional<Request> request, bool demand) {
  const SteadyTime now = Now();
  if (state_ == DeviceState::Open && device_.Lost()) {
    // Reopen at once: a new default device may already be there.
    buffer_.Cut();
    CloseDevice();
    state_ = DeviceState::Unavailable;
    TryOpen(now);
  }
  const bool asked = request.has_value() || demand;
  if (state_ == DeviceState::IdleClosed && request) {
    TryOpen(now);
  } else if (state_ == DeviceState::Unavailable &&
             ((asked && schedule_.DemandRetryAllowed(now)) || schedule_.PeriodicRetryDue(now))) {
    TryOpen(now);
  }
  if (request) {
    StartSound(*request, now);
  }
  if (state_ != DeviceState::Open) {
    return;
  }
  if (buffer_.Playing()) {
    schedule_.Busy(now);
  } else {
    buffer_.ReleaseFinished();
    if (schedule_.IdleCloseDue(now) && !device_.CapturesToFile()) {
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
  } else {
    state_ = DeviceState::Unavailable;
  }
}

void SdlSoundPlayer::StartSound(const Request& request, SteadyTime now) {
  if (state_ == DeviceState::Open && Now() - request.asked_at <= kStaleAfter) {
    const auto image = FindSound(request.name);
    PlaybackBuffer::Samples samples = image ? Converted(*image) : nullptr;
    if (samples && buffer_.Start(request.ticket, std::move(samples), request.start_ns)) {
      schedule_.Busy(now);
      return;
    }
  }
  buffer_.Drop(request.ticket);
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
  if (device_open_) {
    output_format_ = device_.Format();
  }
}

}  // namespace tempolaris
