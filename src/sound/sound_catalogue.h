// The built-in sounds by name. Callers ask in any case ("RBtn_OK").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tempolaris {

// The complete WAVE image of the named sound, or nothing for an unknown name.
std::optional<std::span<const std::uint8_t>> FindSound(std::string_view name);

}  // namespace tempolaris
