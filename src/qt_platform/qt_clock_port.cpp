/*
 * Reads the wall clock through Qt and the time since boot from the system, sampling anew at each
 * call and keeping no state.
 */
#include "qt_platform/qt_clock_port.h"

#include <QDateTime>
#include <ctime>

namespace tempolaris::platform {

CivilTime QtClockPort::PcNow() {
  // One sample gives both date and time; two reads around midnight could pair the old date with
  // the new time.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  CivilTime t;
  t.year = static_cast<std::uint16_t>(date.year());
  t.month = static_cast<std::uint16_t>(date.month());
  t.day = static_cast<std::uint16_t>(date.day());
  t.hour = static_cast<std::uint16_t>(time.hour());
  t.minute = static_cast<std::uint16_t>(time.minute());
  t.second = static_cast<std::uint16_t>(time.second());
  t.msec = static_cast<std::uint16_t>(time.msec());
  return t;
}

std::int32_t QtClockPort::PcUtcOffsetSeconds() {
  // Positive east of Greenwich: 3600 for UTC+1.
  return QDateTime::currentDateTime().offsetFromUtc();
}

std::int64_t QtClockPort::ElapsedMs() {
  constexpr std::int64_t kNsPerMs = 1000000;
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  // Nanoseconds are cut, not rounded: 1999999 add 1 ms.
  return static_cast<std::int64_t>(ts.tv_sec) * kMsPerSecond + ts.tv_nsec / kNsPerMs;
}

}  // namespace tempolaris::platform
