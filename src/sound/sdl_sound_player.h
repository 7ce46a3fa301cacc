// Plays the built-in sounds through SDL2 audio. The caller's thread only
// hands requests over and never waits for SDL: a worker thread opens,
// converts, retries and closes, and SDL's audio thread feeds the device.
// It does not mix: one sound at a time, each Play cuts off the last at the
// frame the new one starts. A sound starts a fixed latency after its instant,
// at the frame that falls there, not on the next buffer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "core/device/ports.h"
#include "sound/audio_conversion.h"
#include "sound/audio_device.h"
#include "sound/device_schedule.h"
#include "sound/playback_buffer.h"

namespace tempolaris {

class SdlSoundPlayer final : public SoundPort {
 public:
  struct Options {
    // How long the constructor waits for the first device; a slower device
    // becomes available later without delaying the start.
    std::chrono::milliseconds startup_wait{300};
    DeviceTiming timing{};
  };

  SdlSoundPlayer() : SdlSoundPlayer(Options{}) {}
  explicit SdlSoundPlayer(Options options);
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

  // False while no device can be opened; asking then starts another attempt
  // in the background (spaced, see DeviceTiming).
  bool Available() override;
  // An unknown name cuts off the current sound and plays nothing.
  void Play(const std::string& name, std::int64_t due_ms) override;
  // Afterwards the device is fed silence; what SDL already holds (one buffer)
  // still sounds.
  void Stop() override;

  // True from Play until the sound has ended or was cut off.
  bool IsPlaying() const;
  // The device closes after a silence and opens again for the next sound.
  bool DeviceOpen() const;
  // The format of the device last opened.
  std::optional<DeviceFormat> OutputFormat() const;

 private:
  struct Request {
    std::string name;
    PlaybackBuffer::Ticket ticket;
    SteadyTime asked_at;
    // When its first frame is filled, on the boot-time clock.
    std::int64_t start_ns;
  };

  void Run();
  void Step(std::optional<Request> request, bool demand);
  void TryOpen(SteadyTime now);
  void StartSound(const Request& request, SteadyTime now);
  PlaybackBuffer::Samples Converted(std::span<const std::uint8_t> image);
  void CloseDevice();
  void ForgetConverted();
  void Publish();

  const Options options_;
  PlaybackBuffer buffer_;

  // Shared with the worker, guarded by mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> request_;
  bool demand_ = false;
  bool quit_ = false;
  bool first_attempt_done_ = false;
  bool available_ = false;
  bool device_open_ = false;
  std::optional<DeviceFormat> output_format_;

  // Worker thread only.
  AudioDevice device_{buffer_};
  DeviceSchedule schedule_{options_.timing};
  DeviceState state_ = DeviceState::Unavailable;
  // The last sound converted for the open device: an alarm repeats its sound
  // every 1.8 s, and a repeat then starts without converting again.
  const std::uint8_t* converted_image_ = nullptr;
  PlaybackBuffer::Samples converted_;

  std::thread worker_;
};

}  // namespace tempolaris
