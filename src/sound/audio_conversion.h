// Turns a built-in sound into the sample format of the open device.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sound/wav_reader.h"

namespace tempolaris {

// What the device plays, as SDL reports it; format is an SDL_AudioFormat.
struct DeviceFormat {
  int rate = 0;
  std::uint16_t format = 0;
  std::uint8_t channels = 0;
  std::uint8_t silence = 0;
  std::uint16_t frames_per_buffer = 0;

  std::size_t BytesPerFrame() const;
};

// Whole device frames, the complete sound up to its last sample; nothing when
// SDL cannot convert between the two formats.
std::optional<std::vector<std::uint8_t>> ConvertForDevice(const WavData& wav,
                                                          const DeviceFormat& device);

}  // namespace tempolaris
