// Reads the fmt and data chunks of a PCM WAVE image held in memory. It never
// reads outside the given bytes and rejects anything it cannot play.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sound/wav_format.h"

namespace tempolaris {

struct WavData {
  WavFormat format;
  // Whole frames only; a trailing partial frame is dropped.
  std::span<const std::uint8_t> samples;

  std::size_t Frames() const { return samples.size() / format.BytesPerFrame(); }
  double Seconds() const { return static_cast<double>(Frames()) / format.sample_rate; }
};

// Accepts uncompressed PCM with 8 or 16 bits and 1 to 8 channels. The result
// points into bytes.
std::optional<WavData> ReadWav(std::span<const std::uint8_t> bytes);

}  // namespace tempolaris
