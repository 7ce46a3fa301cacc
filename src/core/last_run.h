// What the settings file keeps of a run of the program, so that the next
// start can tell which alarms fell due while none ran.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/civil_time.h"
#include "core/device_records.h"

namespace tempolaris {

// A moment of a run, by the device's own clock.
struct LastRun {
  DeviceTimeMs device_time = 0;
  bool alarm_mode = false;

  friend bool operator==(const LastRun&, const LastRun&) = default;
};

// The device date (days since 0001-01-01) each slot's alarm last rang on,
// indexed 1..24 as the table; none for an alarm that has not rung.
using AlarmRangDays = std::array<std::optional<std::int64_t>, kAlarmSlots + 1>;

}  // namespace tempolaris
