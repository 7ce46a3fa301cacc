/*
 * Builds the text of the LCD rows from plain values. Each leading part has a fixed width, so what
 * follows stays in its column.
 */
#include "core/lcd_rows.h"

#include "core/device_records.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMarkWidth = 3;

std::string FourDigits(unsigned value) {
  std::string s = std::to_string(value);
  return s.size() >= 4 ? s : std::string(4 - s.size(), '0') + s;
}

}  // namespace

// Keeps the last two digits: 7 gives "07", 123 gives "23".
std::string TwoDigits(unsigned value) {
  const std::string s = "0" + std::to_string(value);
  return s.substr(s.size() - 2);
}

std::string FormatRow0(std::uint8_t alarm_count, const CivilTime& t) {
  // No alarms gives two blanks rather than "00", as wide as a count.
  const std::string count = alarm_count > 0 ? TwoDigits(alarm_count) : "  ";
  return count + " " + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) +
         "   " + TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + FourDigits(t.year);
}

std::string FormatAlarmRow(const std::string& mark, std::uint16_t hour, std::uint16_t minute,
                           const std::string& text) {
  // Pads or cuts the mark to three characters: "K3" becomes "K3 ".
  std::string row = (mark + " ").substr(0, kMarkWidth);
  row += TwoDigits(hour) + ":" + TwoDigits(minute) + " ";
  row += text.substr(0, kAlarmTextWidth);
  return row;
}

}  // namespace tempolaris
