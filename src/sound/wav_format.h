// The shape of PCM sample data as a WAVE file's fmt chunk describes it.
#pragma once

#include <cstdint>

namespace tempolaris {

struct WavFormat {
  std::uint16_t channels = 1;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 16;

  std::uint32_t BytesPerFrame() const { return channels * (bits_per_sample / 8u); }
  friend bool operator==(const WavFormat&, const WavFormat&) = default;
};

}  // namespace tempolaris
