// The WAVE images of the built-in sounds, compiled into the program. The
// definitions are generated at build time by sound_generator.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tempolaris {

struct EmbeddedSound {
  std::string_view name;  // upper case, as in the catalogue
  std::span<const std::uint8_t> wav;
};

std::span<const EmbeddedSound> EmbeddedSounds();

}  // namespace tempolaris
