// Encodes rendered signals as a complete RIFF/WAVE byte image (PCM).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/generator/synth.h"
#include "sound/wav_format.h"

namespace tempolaris {

// One signal per channel, all of the format's rate and of equal length.
// Samples outside [-1, 1] are clamped; 8-bit data is unsigned as WAVE wants.
std::vector<std::uint8_t> EncodeWav(const WavFormat& format, std::span<const Signal> channels);

}  // namespace tempolaris
