// The device stores colours as 0x00BBGGRR; Qt wants red, green, blue.
#pragma once

#include <QColor>

#include "core/device/device_records.h"

namespace tempolaris::ui {

inline QColor ToQColor(Color c) {
  constexpr unsigned kByte = 0xFF;
  return QColor(static_cast<int>(c & kByte), static_cast<int>((c >> 8) & kByte),
                static_cast<int>((c >> 16) & kByte));
}

}  // namespace tempolaris::ui
