// Plays the built-in sounds through SDL2 audio. The caller's thread only
// hands requests over and never waits for SDL: a worker thread opens,
// converts, retries and closes, and SDL's audio threads feed the devices.
//
// Two streams: sounds handed ahead of their instant go to the long one,
// placed on the frame at which they are heard on their instant; sounds wanted
// at once go to a short one, opened when one is asked for and closed after a
// few idle seconds. Each sound cuts off the one before it, on either stream.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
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

// The long stream wakes seldom but holds up to two of its buffers ahead; the
// short one is at hand for everything else. lead_ns: how long before its
// instant a sound is handed over; long_lead_ns: how long the long stream
// needs.
enum class PlayerStream { Long, Short };
PlayerStream StreamFor(SoundKind kind, std::int64_t lead_ns, std::int64_t long_lead_ns);

class SdlSoundPlayer final : public SoundPort {
 public:
  struct Options {
    // How long the constructor waits for the first device; a slower device
    // becomes available later without delaying the start.
    std::chrono::milliseconds startup_wait{300};
    DeviceTiming timing{};
    // The short stream closes after this long without a sound.
    std::chrono::milliseconds at_once_idle_close{3'000};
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
  void Play(const std::string& name, std::int64_t due_ms, SoundKind kind) override;
  // Afterwards the devices are fed silence; what SDL already holds (up to a
  // buffer) still sounds.
  void Stop() override;
  void Withdraw() override;

  // True from Play until the sound has ended or was cut off or withdrawn.
  bool IsPlaying() const;
  // The device closes after a silence and opens again for the next sound.
  bool DeviceOpen() const;
  // The short stream for sounds wanted at once is open.
  bool AtOnceStreamOpen() const;
  // The format of the device last opened.
  std::optional<DeviceFormat> OutputFormat() const;

 private:
  struct Request {
    std::string name;
    PlaybackBuffer::Ticket ticket;
    SteadyTime asked_at;
    // Its instant on the boot-time clock.
    std::int64_t start_ns;
    // For the long stream: the tick, handed over early enough.
    bool economical;
  };

  void Run();
  void Step(std::deque<Request> requests, bool demand);
  void TryOpen(SteadyTime now);
  void StartSound(const Request& request, SteadyTime now);
  bool OpenAtOnceStream(SteadyTime now);
  void CloseIdleAtOnceStream(SteadyTime now);
  PlaybackBuffer::Samples Converted(std::span<const std::uint8_t> image);
  void CloseDevice();
  void ForgetConverted();
  void Publish();

  const Options options_;
  PlaybackBuffer buffer_;
  PlaybackBuffer at_once_buffer_;

  // Shared with the worker, guarded by mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> requests_;
  bool demand_ = false;
  bool quit_ = false;
  bool first_attempt_done_ = false;
  bool available_ = false;
  bool device_open_ = false;
  bool at_once_open_ = false;
  std::optional<DeviceFormat> output_format_;
  // How far ahead of its instant the tick must be handed over for the long stream.
  std::atomic<std::int64_t> ahead_lead_ns_;

  // Worker thread only.
  AudioDevice device_;
  AudioDevice at_once_device_;
  DeviceSchedule schedule_{options_.timing};
  DeviceState state_ = DeviceState::Unavailable;
  SteadyTime at_once_busy_{};
  // The last sound converted for the open device: an alarm repeats its sound
  // every 1.8 s, and a repeat then starts without converting again.
  const std::uint8_t* converted_image_ = nullptr;
  PlaybackBuffer::Samples converted_;

  std::thread worker_;
};

}  // namespace tempolaris
