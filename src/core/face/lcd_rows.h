// The texts of the two LCD rows, composed character by character in the
// device's fixed layout (Windows-1252, one byte per column).
#pragma once

#include <cstdint>
#include <string>

#include "core/text/civil_time.h"

namespace tempolaris {

constexpr int kLcdColumns = 24;
constexpr int kColumnPitch = 17;
constexpr int kCursorLeft0 = 54;
constexpr int kCursorTopRow0 = 70;
constexpr int kRowPitch = 31;
constexpr int kCursorWidth1 = 14;
constexpr int kCursorWidth2 = 29;
constexpr int kCursorWidth4 = 64;
constexpr unsigned kCursorWidthText = 224;

inline const std::string kNoAlarmRow = "  Keine Alarme          ";
inline const std::string kAlarmModeOffRow = "Alarm-Modus ist aus";

// Columns 0-1 hold the number of set alarms, blank when there is none.
std::string FormatRow0(std::uint8_t alarm_count, const CivilTime& t);

// Row 1 of an alarm: the two-character mark and a blank, then HH:MM, a blank
// and the text cut to its first 14 characters.
std::string FormatAlarmRow(const std::string& mark, std::uint16_t hour, std::uint16_t minute,
                           const std::string& text);

// The last two characters of "0" followed by value in decimal.
std::string TwoDigits(unsigned value);

}  // namespace tempolaris
