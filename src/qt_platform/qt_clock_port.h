// The PC's local time from Qt, and an elapsed-time clock that keeps counting
// while the machine sleeps, so the device clock can catch up after suspend.
#pragma once

#include "core/device/ports.h"

namespace tempolaris::platform {

class QtClockPort : public ClockPort {
 public:
  CivilTime PcNow() override;
  std::int64_t ElapsedMs() override;
  std::int32_t PcUtcOffsetSeconds() override;
};

}  // namespace tempolaris::platform
