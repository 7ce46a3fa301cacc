#include "sound/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <span>
#include <string_view>

#include "sound/alsa_messages.h"

namespace tempolaris {
namespace {

constexpr int kWantedRate = 48000;
constexpr Uint8 kWantedChannels = 2;
constexpr char kAppName[] = "Tempolaris";
constexpr std::string_view kFileDriver = "disk";
constexpr std::string_view kServerDrivers[] = {"pulseaudio", "pipewire"};
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

bool IsServerDriver(const char* driver) {
  return driver != nullptr && std::find(std::begin(kServerDrivers), std::end(kServerDrivers),
                                        driver) != std::end(kServerDrivers);
}

}  // namespace

bool AudioDevice::Open() {
  if (IsOpen()) {
    return true;
  }
  if (OpenDevice()) {
    return true;
  }
  Close();
  return false;
}

void AudioDevice::Close() {
  if (IsOpen()) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_up_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_up_ = false;
  }
}

void AudioDevice::EndThread() {
  Close();
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
  // SDL frees thread-local data only for threads it created itself.
  SDL_TLSCleanup();
}

bool AudioDevice::Lost() const {
  return IsOpen() && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

bool AudioDevice::OpenDevice() {
  // SDL would otherwise take over SIGINT and SIGTERM, and the program would
  // no longer end on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName);
  SilenceAlsaMessages();
  subsystem_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!subsystem_up_) {
    return false;
  }
  // The driver is chosen when the subsystem comes up.
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool on_server = IsServerDriver(driver);
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = kWantedChannels;
  want.samples = on_server ? frames_.on_server : frames_.direct;
  want.callback = &AudioDevice::FillCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Any format the device prefers: sounds are converted to it once per play,
  // so SDL adds no conversion stage (and no latency) of its own.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device_ == 0) {
    return false;
  }
  format_ = DeviceFormat{have.freq, have.format, have.channels, have.silence, have.samples};
  captures_to_file_ = driver != nullptr && driver == kFileDriver;
  // What a callback fills is heard about one buffer later: SDL fills the next
  // buffer while the last one plays.
  buffer_.Begin(format_.BytesPerFrame(), format_.rate, have.samples, on_server);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::int64_t AudioDevice::BufferNs() const {
  return format_.rate > 0 ? format_.frames_per_buffer * kNsPerSecond / format_.rate : 0;
}

void AudioDevice::FillCallback(void* self, std::uint8_t* stream, int len) {
  auto* device = static_cast<AudioDevice*>(self);
  device->buffer_.Fill(std::span(stream, static_cast<std::size_t>(len)), device->format_.silence,
                       BootTimeNs());
}

std::int64_t BootTimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

}  // namespace tempolaris
