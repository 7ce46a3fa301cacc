// What the device shows: everything the window draws is read from here, and
// nothing else decides what the window shows.
#pragma once

#include <array>
#include <string>

#include "core/device_records.h"

namespace tempolaris {

// The windows besides the device itself, in the order they are created.
enum class FormId : int {
  AlarmTexts,     // Form2
  StartParams,    // Form3
  Help,           // Form4
  AlarmOverview,  // Form5
  ProgramInfo,    // Form6
  AlarmParams,    // Form7
  Count
};
constexpr int kFormCount = static_cast<int>(FormId::Count);

struct LcdFace {
  std::string row0;  // Windows-1252, one byte per column
  std::string row1;
  Color textColor = kLcdTextColors[4];
  Color backgroundColor = kLcdBkgColorsLit[2];
};

struct CursorBar {
  bool visible = false;
  int left = 54;
  int top = 69;
  int width = 14;
  int height = 4;
};

struct DeviceFace {
  LcdFace lcd;
  CursorBar cursor;
  // Mode LEDs by mode number 1..4; element 0 unused.
  std::array<Color, kModeCount + 1> modeLeds{kModeLedDesignColor, kModeLedDesignColor,
                                             kModeLedDesignColor, kModeLedDesignColor,
                                             kModeLedDesignColor};
  // Channel LEDs by channel 1..4; element 0 unused.
  std::array<Color, kChannelCount + 1> channelLeds{kChannelLedOffColor, kChannelLedOffColor,
                                                   kChannelLedOffColor, kChannelLedOffColor,
                                                   kChannelLedOffColor};
  std::string versionI;   // UTF-8
  std::string versionII;  // UTF-8
  Color versionIIColor = kVersionIIColor;
  // The pressed mode key, 1..4; 0 none.
  int pressedModeKey = 1;
  bool alarmChooseEnabled = true;
  bool alarmDeleteEnabled = true;
  bool alarmSetEnabled = true;
  bool pcTimeSyncChecked = false;  // "Computerzeit übernehmen"
  bool menuPanelVisible = false;
  bool exitPanelVisible = false;
  std::array<bool, kFormCount> formVisible{};
  int windowLeft = 100;
  int windowTop = 100;
  bool minimized = false;
};

}  // namespace tempolaris
