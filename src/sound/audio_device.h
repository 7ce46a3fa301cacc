// The SDL audio subsystem and the one output device. Every call comes from the
// player's worker thread; only the audio callback runs elsewhere, and it
// touches nothing but the playback buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sound/audio_conversion.h"
#include "sound/playback_buffer.h"

namespace tempolaris {

class AudioDevice {
 public:
  explicit AudioDevice(PlaybackBuffer& buffer) : buffer_(buffer) {}
  ~AudioDevice() { Shutdown(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when a device is open and playing the buffer.
  bool Open();
  // Closes the device but keeps the subsystem, for a quick reopen.
  void Close();
  // Closes the device and ends the subsystem, so the next Open chooses its
  // driver afresh.
  void Shutdown();

  bool IsOpen() const { return device_ != 0; }
  // SDL gave up on the open device (unplugged, sound server gone).
  bool Lost() const;
  const DeviceFormat& Format() const { return format_; }

 private:
  bool StartSubsystem();
  bool OpenDevice();
  static void FillCallback(void* self, std::uint8_t* stream, int len);

  PlaybackBuffer& buffer_;
  bool subsystem_up_ = false;
  std::uint32_t device_ = 0;
  DeviceFormat format_;
};

}  // namespace tempolaris
