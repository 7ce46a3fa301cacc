// The alarms a move of the device clock passed over without ringing them, and
// how late each one is.
#pragma once

#include <cstdint>
#include <vector>

#include "core/alarms/alarm_table.h"
#include "core/text/civil_time.h"

namespace tempolaris {

// An alarm at most this many minutes late still rings; a later one is missed.
constexpr std::int64_t kLateAlarmWindowMinutes = 30;

// A move of the device clock that no tick accounted for.
struct ClockMove {
  DeviceTimeMs from = 0;
  DeviceTimeMs to = 0;
  // Elapsed time in the move that the machine spent asleep or stalled.
  std::int64_t slept_ms = 0;
  // How far the PC's offset from UTC moved forward (the start of daylight
  // saving): local minutes that never came, so no time passed in them.
  std::int64_t zone_skip_ms = 0;
};

// NotRunning: the alarm fell due between two runs of the program.
enum class MissReason { Asleep, ClockChanged, NotRunning };

struct PassedAlarm {
  std::uint8_t slot = 0;
  // The start of the alarm's minute on the device date it passed on.
  DeviceTimeMs minute_start = 0;
  std::int64_t late_minutes = 0;
  MissReason reason = MissReason::Asleep;
};

// The set, active alarms among 1..alarm_count whose start the move carried the
// clock past so that no tick can start them, each at its latest such date, in
// time order.
// The start of r's minute on the device date day.
DeviceTimeMs MinuteStart(const TAlarmRecord& r, std::int64_t day);

// An alarm waiting since its minute on day has become too late to ring
// after the move: the minutes a zone change skipped never passed.
bool WaitedTooLong(const TAlarmRecord& r, std::int64_t day, const ClockMove& move);

std::vector<PassedAlarm> PassedAlarms(const AlarmTableArray& table, std::uint8_t alarm_count,
                                      const ClockMove& move);

}  // namespace tempolaris
