#include "core/clock/device_clock.h"

namespace tempolaris {

void DeviceClock::TakeDecodedParts(const CivilTime& t) {
  CurYear = t.year;
  CurMonth = t.month;
  CurDay = t.day;
  TakeTimeOfDay(t);
}

void DeviceClock::TakeTimeOfDay(const CivilTime& t) {
  CurHour = t.hour;
  CurMin = t.minute;
  CurSec = t.second;
  CurMSec = t.msec;
}

}  // namespace tempolaris
