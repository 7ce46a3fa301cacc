#include "sound/sound_catalogue.h"

#include <algorithm>

#include "sound/embedded_sounds.h"

namespace tempolaris {
namespace {

// ASCII only: sound names are plain identifiers, and the locale must not
// change which sound a name finds.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindSound(std::string_view name) {
  for (const EmbeddedSound& sound : EmbeddedSounds()) {
    if (SameName(sound.name, name)) {
      return sound.wav;
    }
  }
  return std::nullopt;
}

}  // namespace tempolaris
