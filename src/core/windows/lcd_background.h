// The LCD background as the windows beside the device take it up: green, or
// blue for every other value, so that no value reads beyond a colour table.
#pragma once

#include <cstdint>

#include "core/device/device_records.h"

namespace tempolaris {

constexpr std::uint8_t LcdBackground(const TParameterRecord& params) {
  return params.BkgColor == kBkgColorGreen ? kBkgColorGreen : kBkgColorBlue;
}

// Text fields and memos take the unlit background, with black text on green
// and white text on blue.
struct FieldColors {
  Color text;
  Color background;
};

constexpr FieldColors FieldColorsOf(const TParameterRecord& params) {
  constexpr Color kTextOnGreen = 0x000000;
  constexpr Color kTextOnBlue = 0xFFFFFF;
  const std::uint8_t bkg = LcdBackground(params);
  return {bkg == kBkgColorGreen ? kTextOnGreen : kTextOnBlue, kLcdBkgColors[bkg]};
}

}  // namespace tempolaris
