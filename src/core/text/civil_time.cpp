/*
 * Converts between calendar fields and a single millisecond count from 0001-01-01, and checks that
 * fields name a real date and time. Encoding validates first, then turns the date into a day
 * number and adds the time of day; decoding splits off the whole days and reverses both steps.
 * Both day conversions start their years on 1 March, so a leap day comes last in its year and
 * shifts no other month.
 */
#include "core/text/civil_time.h"

namespace tempolaris {
namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days since 0001-01-01 (Howard Hinnant's days_from_civil, shifted).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February belong to the previous March-based year: 0001-01-01 becomes year 0, day
  // 306, which the final subtraction brings to 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr std::int64_t kDaysFrom0000To0001 = 306;  // from 0000-03-01
  return era * 146097 + static_cast<std::int64_t>(doe) - kDaysFrom0000To0001;
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
  days += 306;
  // Rounds toward minus infinity, so doe stays within 0..146096 for negative days too.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    // Zero makes IsValidDate reject every day of such a month.
    return 0;
  }
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= kFirstYear && year <= kLastYear && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         msec >= 0 && msec < 1000;
}

bool EncodeCivilTime(const CivilTime& t, DeviceTimeMs& out) {
  if (!IsValidDate(t.year, t.month, t.day) || !IsValidTime(t.hour, t.minute, t.second, t.msec)) {
    // out keeps its old value here.
    return false;
  }
  out = DaysFromCivil(t.year, t.month, t.day) * kMsPerDay + t.hour * kMsPerHour +
        t.minute * kMsPerMinute + t.second * kMsPerSecond + t.msec;
  return true;
}

CivilTime DecodeCivilTime(DeviceTimeMs ms) {
  std::int64_t days = ms / kMsPerDay;
  std::int64_t rest = ms % kMsPerDay;
  // Division truncates toward zero, so a negative time is moved into the day before: -1 becomes
  // 23:59:59.999 of day -1.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  CivilTime t;
  t.year = static_cast<std::uint16_t>(y);
  t.month = static_cast<std::uint16_t>(m);
  t.day = static_cast<std::uint16_t>(d);
  t.hour = static_cast<std::uint16_t>(rest / kMsPerHour);
  t.minute = static_cast<std::uint16_t>(rest % kMsPerHour / kMsPerMinute);
  t.second = static_cast<std::uint16_t>(rest % kMsPerMinute / kMsPerSecond);
  t.msec = static_cast<std::uint16_t>(rest % kMsPerSecond);
  return t;
}

}  // namespace tempolaris
