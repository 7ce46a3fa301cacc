/*
 * Measures the time since the last attempt and the last activity against the configured intervals;
 * the caller supplies the clock reading and reports both events.
 */
#include "sound/device_schedule.h"

#include <algorithm>

namespace tempolaris {

bool DeviceSchedule::PeriodicRetryDue(SteadyTime now) const {
  return now - last_attempt_ >= timing_.retry_interval;
}

bool DeviceSchedule::DemandRetryAllowed(SteadyTime now) const {
  return now - last_attempt_ >= timing_.demand_retry_spacing;
}

bool DeviceSchedule::IdleCloseDue(SteadyTime now) const {
  return now - last_busy_ >= timing_.idle_close_after;
}

SteadyTime DeviceSchedule::NextWake(DeviceState state, SteadyTime now) const {
  switch (state) {
    case DeviceState::Unavailable:
      return last_attempt_ + timing_.retry_interval;
    case DeviceState::Open:
      // Whichever comes first: last busy at 0 s and asked at 7.5 s, the idle limit at 8 s beats
      // the check at 8.5 s.
      return std::min(now + timing_.health_check, last_busy_ + timing_.idle_close_after);
    case DeviceState::IdleClosed:
      break;
  }
  // Only a request wakes a closed but working device.
  return SteadyTime::max();
}

}  // namespace tempolaris
