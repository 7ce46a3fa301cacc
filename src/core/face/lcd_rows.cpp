/*
 * Builds the texts of the two LCD rows from numbers and strings, one byte per column, so a changed
 * width shifts every column after it.
 */
#include "core/face/lcd_rows.h"

#include <cstdio>

#include "core/device/device_records.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMarkWidth = 3;

}  // namespace

std::string TwoDigits(unsigned value) {
  // The leading zero leaves at least two characters, so size() - 2 cannot wrap: 7 gives "07", and
  // 123 gives "0123", then "23".
  const std::string s = "0" + std::to_string(value);
  return s.substr(s.size() - 2);
}

// Written every second: one format call, no temporary strings.
std::string FormatRow0(std::uint8_t alarm_count, const CivilTime& t) {
  constexpr unsigned kTwoDigits = 100;
  char count[sizeof "99"] = "  ";
  if (alarm_count > 0) {
    std::snprintf(count, sizeof count, "%02u", alarm_count % kTwoDigits);
  }
  char row[sizeof "99 23:59:59   31.12.65535"];
  std::snprintf(row, sizeof row, "%s %02u:%02u:%02u   %02u.%02u.%04u", count, t.hour % kTwoDigits,
                t.minute % kTwoDigits, t.second % kTwoDigits, t.day % kTwoDigits,
                t.month % kTwoDigits, unsigned{t.year});
  return row;
}

std::string FormatAlarmRow(const std::string& mark, std::uint16_t hour, std::uint16_t minute,
                           const std::string& text) {
  // A two-character mark puts the blank in column 2; a longer one is cut and loses it.
  std::string row = (mark + " ").substr(0, kMarkWidth);
  row += TwoDigits(hour) + ":" + TwoDigits(minute) + " ";
  row += text.substr(0, kAlarmTextWidth);
  return row;
}

}  // namespace tempolaris
