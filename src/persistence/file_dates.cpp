/*
 * Turns fixed-width date and date-time text into day and millisecond counts and back. Both parsers
 * share one path: the length and separators are checked first, then the digits, and
 * EncodeCivilTime decides last whether the date and time exist. Formatting goes the other way
 * through DecodeCivilTime into buffers sized for exactly one text.
 */
#include "persistence/file_dates.h"

#include <cstdio>

namespace tempolaris {
namespace {

// sizeof counts the terminating NUL, so taking one off gives 10 characters here and 19 below.
constexpr std::size_t kDateLength = sizeof "15.12.2026" - 1;
constexpr std::size_t kDateTimeLength = sizeof "15.12.2026 07:05:09" - 1;
constexpr unsigned kYearDigits = 10000;

// Digits at the given places, separators everywhere else, and nothing more.
std::optional<int> Number(std::string_view text, std::size_t at, std::size_t digits) {
  // Indexes without a bounds check, so the caller must have checked the length.
  int value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<CivilTime> ParseParts(std::string_view text, bool with_time) {
  // The length test has to come first: it keeps the indexes after it in range.
  if (text.size() != (with_time ? kDateTimeLength : kDateLength) || text[2] != '.' ||
      text[5] != '.' || (with_time && (text[10] != ' ' || text[13] != ':' || text[16] != ':'))) {
    return std::nullopt;
  }
  const auto day = Number(text, 0, 2);
  const auto month = Number(text, 3, 2);
  const auto year = Number(text, 6, 4);
  // Without a time the 0 becomes an optional that holds 0, so a plain date passes the check below
  // as midnight.
  const auto hour = with_time ? Number(text, 11, 2) : 0;
  const auto minute = with_time ? Number(text, 14, 2) : 0;
  const auto second = with_time ? Number(text, 17, 2) : 0;
  if (!day || !month || !year || !hour || !minute || !second) {
    return std::nullopt;
  }
  return CivilTime{static_cast<std::uint16_t>(*year),
                   static_cast<std::uint16_t>(*month),
                   static_cast<std::uint16_t>(*day),
                   static_cast<std::uint16_t>(*hour),
                   static_cast<std::uint16_t>(*minute),
                   static_cast<std::uint16_t>(*second),
                   0};
}

std::optional<DeviceTimeMs> Encoded(const std::optional<CivilTime>& t) {
  DeviceTimeMs ms = 0;
  if (!t || !EncodeCivilTime(*t, ms)) {
    return std::nullopt;
  }
  return ms;
}

std::string Date(const CivilTime& t) {
  char text[sizeof "15.12.2026"];
  // The remainders cap the digits, so the text cannot outgrow its buffer.
  std::snprintf(text, sizeof text, "%02u.%02u.%04u", t.day % 100u, t.month % 100u,
                t.year % kYearDigits);
  return text;
}

}  // namespace

std::string FormatFileDate(std::int64_t day) {
  return Date(DecodeCivilTime(day * kMsPerDay));
}

std::optional<std::int64_t> ParseFileDate(std::string_view text) {
  const std::optional<DeviceTimeMs> ms = Encoded(ParseParts(text, false));
  // The parsed time is midnight, so the division leaves no remainder.
  return ms ? std::optional<std::int64_t>(*ms / kMsPerDay) : std::nullopt;
}

std::string FormatFileDateTime(DeviceTimeMs time) {
  const CivilTime t = DecodeCivilTime(time);
  char clock[sizeof "07:05:09"];
  std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", t.hour % 100u, t.minute % 100u,
                t.second % 100u);
  return Date(t) + " " + clock;
}

std::optional<DeviceTimeMs> ParseFileDateTime(std::string_view text) {
  return Encoded(ParseParts(text, true));
}

}  // namespace tempolaris
