// How each built-in sound is made: its catalogue name, length and stored
// format, and the function that renders it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sound/generator/synth.h"
#include "sound/wav_format.h"

namespace tempolaris {

struct SoundRecipe {
  std::string_view name;
  double seconds;
  WavFormat format;
  // Renders one signal per channel at format.sample_rate, seconds long.
  std::vector<Signal> (*render)(int rate, double seconds);
};

std::span<const SoundRecipe> SoundRecipes();

// The complete WAVE image of one sound.
std::vector<std::uint8_t> SynthesizeWav(const SoundRecipe& recipe);

}  // namespace tempolaris
