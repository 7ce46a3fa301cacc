// What the settings file keeps of a run of the program, so that the next
// start can tell which alarms fell due while none ran.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/device/device_records.h"
#include "core/text/civil_time.h"

namespace tempolaris {

// A moment of a run, by the PC's local clock: the one the next start takes,
// so the two compare like with like whatever the device clock was set to.
struct LastRun {
  DeviceTimeMs pc_time = 0;
  bool alarm_mode = false;

  friend bool operator==(const LastRun&, const LastRun&) = default;
};

// The device dates (days since 0001-01-01) an alarm last rang on and was last
// reported missed on; none for what has not happened.
struct AlarmDates {
  std::optional<std::int64_t> rang;
  std::optional<std::int64_t> reported;

  friend bool operator==(const AlarmDates&, const AlarmDates&) = default;
};

// Indexed 1..24 as the table.
using AlarmDateArray = std::array<AlarmDates, kAlarmSlots + 1>;

}  // namespace tempolaris
