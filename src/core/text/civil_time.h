// Local civil date and time with milliseconds, free of any time zone: the
// device keeps its own clock and never asks the system how to interpret it.
#pragma once

#include <cstdint>

namespace tempolaris {

struct CivilTime {
  std::uint16_t year = 2009;
  std::uint16_t month = 1;
  std::uint16_t day = 1;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t msec = 0;

  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Milliseconds since 0001-01-01 00:00:00.000 of the proleptic Gregorian calendar.
using DeviceTimeMs = std::int64_t;

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
constexpr int kLastHourOfDay = 23;

int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);

// Both return false for a date or time that does not exist.
bool EncodeCivilTime(const CivilTime& t, DeviceTimeMs& out);
CivilTime DecodeCivilTime(DeviceTimeMs ms);

// The date of t, in days since 0001-01-01.
constexpr std::int64_t DayOf(DeviceTimeMs t) {
  return t / kMsPerDay;
}

}  // namespace tempolaris
