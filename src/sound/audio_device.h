// The SDL audio subsystem and the one output device. Every call comes from the
// player's worker thread; only the audio callback runs elsewhere, and it
// touches nothing but the playback buffer.
//
// The subsystem lives only while the device is open: some drivers keep a
// polling thread of their own while it is up, and each Open then chooses its
// driver afresh (a sound server may have started or restarted meanwhile).
#pragma once

#include <cstdint>

#include "sound/audio_conversion.h"
#include "sound/playback_buffer.h"

namespace tempolaris {

// Nanoseconds on the clock the device's instants are given on: monotonic,
// counting suspend (the core's elapsed clock).
std::int64_t BootTimeNs();

class AudioDevice {
 public:
  // The length of the stream's buffer, what SDL's thread and the sound
  // server fill at each wake-up: on a sound server, and played directly (a
  // sound card, or SDL's file driver).
  struct Frames {
    std::uint16_t on_server;
    std::uint16_t direct;
  };
  AudioDevice(PlaybackBuffer& buffer, Frames frames) : buffer_(buffer), frames_(frames) {}
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when a device is open and playing the buffer.
  bool Open();
  // Closes the device and ends the subsystem.
  void Close();
  // Close, then free what SDL keeps for this thread and, when nothing else
  // uses SDL, its global state. Called last on the worker thread.
  void EndThread();

  bool IsOpen() const { return device_ != 0; }
  // SDL gave up on the open device (unplugged, sound server gone).
  bool Lost() const;
  const DeviceFormat& Format() const { return format_; }
  // SDL's disk driver writes the output to a file for tests to inspect; a
  // reopen would truncate that file, so it is never closed for idleness.
  bool CapturesToFile() const { return captures_to_file_; }
  // The length of the open stream's buffer.
  std::int64_t BufferNs() const;

 private:
  bool OpenDevice();
  static void FillCallback(void* self, std::uint8_t* stream, int len);

  PlaybackBuffer& buffer_;
  const Frames frames_;
  bool subsystem_up_ = false;
  std::uint32_t device_ = 0;
  bool captures_to_file_ = false;
  DeviceFormat format_;
};

}  // namespace tempolaris
