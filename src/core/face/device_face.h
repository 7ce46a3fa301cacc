// What the device shows: everything the window draws is read from here, and
// nothing else decides what the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

// The windows besides the device itself, in the order they are created.
enum class FormId : int {
  AlarmTexts,     // Form2
  StartParams,    // Form3
  Help,           // Form4
  AlarmOverview,  // Form5
  ProgramInfo,    // Form6
  AlarmParams,    // Form7
  Journal,        // "Verlauf"
  Count
};
constexpr int kFormCount = static_cast<int>(FormId::Count);

struct LcdFace {
  std::string row0;  // Windows-1252, one byte per column
  std::string row1;
  // Counts the messages shown in row 1 in place of the alarm's text, so that
  // one is told even where it reads like a text.
  std::uint32_t row1_messages = 0;
  Color text_color = kLcdTextColors[4];
  Color background_color = kLcdBkgColorsLit[2];
};

struct CursorBar {
  bool visible = false;
  int left = 54;
  int top = 69;
  int width = 14;
  int height = 4;
};

// The colours of the side strip's exit button "x".
struct StripButtonLook {
  Color fill = kStripButtonInitialColor;
  Color text = kStripCaptionBlack;
  friend bool operator==(const StripButtonLook&, const StripButtonLook&) = default;
};

// What a screen reader is told of the alarm that rings, whatever shows the
// desktop's notifications, if anything does.
struct RingingAlarmFace {
  // Its time and text as the ringing notification gives them, UTF-8; empty
  // while no alarm rings.
  std::string announcement;
  // Counts the alarms started, so that one ringing right after another with
  // the same words is told as well.
  std::uint32_t starts = 0;
};

// What an LED shows, as a screen reader tells it: a blinking LED is one state,
// not a change at every blink.
enum class LedState { Off, On, Blinking };

// Which control the device hands the keyboard focus to; None leaves it where it is.
enum class FocusTarget { None, ExitNo };

// The controls a key of the keyboard presses: front-panel keys, and the menu's
// help entry (F1). The mode keys follow each other by mode number.
enum class ShortcutKey {
  Quittierung,
  AlarmSet,
  CursorLeft,
  CursorRight,
  CursorUp,
  CursorDown,
  Mode1,
  Mode2,
  Mode3,
  Mode4,
  Help,
  MenuPanel,  // "M"
};

// The shortcut of the key of mode 1..4.
constexpr ShortcutKey ModeShortcut(int mode) {
  return static_cast<ShortcutKey>(static_cast<int>(ShortcutKey::Mode1) + mode - 1);
}

struct DeviceFace {
  // A mode LED is lit when it shows anything but the off colour of its scheme.
  bool ModeLedLit(int mode) const { return mode_leds[mode] != mode_led_off_color; }
  bool ChannelLedLit(int channel) const { return channel_leds[channel] != kChannelLedOffColor; }
  LedState ModeLedState(int mode) const {
    return mode == blinking_mode_led ? LedState::Blinking
                                     : (ModeLedLit(mode) ? LedState::On : LedState::Off);
  }
  LedState ChannelLedState(int channel) const {
    return channel == blinking_channel_led
               ? LedState::Blinking
               : (ChannelLedLit(channel) ? LedState::On : LedState::Off);
  }
  // The menu entries and the " i" button that open window id.
  bool OpenerEnabled(FormId id) const { return form_opener_enabled[static_cast<int>(id)]; }
  // Whether the control that key presses is enabled; a disabled one ignores it.
  bool ShortcutEnabled(ShortcutKey key) const;

  LcdFace lcd;
  CursorBar cursor;
  // Mode LEDs by mode number 1..4; element 0 unused.
  std::array<Color, kModeCount + 1> mode_leds{kModeLedDesignColor, kModeLedDesignColor,
                                              kModeLedDesignColor, kModeLedDesignColor,
                                              kModeLedDesignColor};
  // Channel LEDs by channel 1..4; element 0 unused.
  std::array<Color, kChannelCount + 1> channel_leds{kChannelLedOffColor, kChannelLedOffColor,
                                                    kChannelLedOffColor, kChannelLedOffColor,
                                                    kChannelLedOffColor};
  std::string version_i;   // UTF-8
  std::string version_ii;  // UTF-8
  // The LED the blink timer animates, by mode or channel; 0 none.
  int blinking_mode_led = 0;
  int blinking_channel_led = 0;
  Color version_ii_color = kVersionIIColor;
  Color mode_led_off_color = kModeLedOffColorGreen;
  // The mode in force, 1..4, as its LED was last lit for it; 0 before.
  int mode = 0;
  // The pressed mode key, 1..4; 0 none.
  int pressed_mode_key = 1;
  // Captions of the mode keys by mode 1..4: the hover star or nothing.
  std::array<std::string, kModeCount + 1> mode_key_captions{};
  bool alarm_choose_enabled = true;
  bool alarm_delete_enabled = true;
  bool alarm_set_enabled = true;
  bool pc_time_sync_checked = false;  // "Computerzeit übernehmen"
  bool menu_panel_visible = false;
  bool exit_panel_visible = false;
  StripButtonLook exit_button;
  FocusTarget focus = FocusTarget::None;
  RingingAlarmFace ringing;
  std::array<bool, kFormCount> form_visible{};
  // A window that is not built cannot be opened: what opens it stays disabled.
  std::array<bool, kFormCount> form_opener_enabled{};
  int window_left = 100;
  int window_top = 100;
  bool minimized = false;
};

inline bool DeviceFace::ShortcutEnabled(ShortcutKey key) const {
  switch (key) {
    case ShortcutKey::AlarmSet:
      return alarm_set_enabled;
    case ShortcutKey::Help:
      return OpenerEnabled(FormId::Help);
    default:
      return true;  // the cursor, mode and acknowledgement keys are never disabled
  }
}

}  // namespace tempolaris
