// Which alarms a move of the device clock passed over, and how late each is.
#include "core/clock/late_alarms.h"

#include <algorithm>

namespace tempolaris {
namespace {

constexpr std::int64_t kFirstStartMs = kFirstStartSecond * kMsPerSecond;
// The first tick that can start an alarm after a move comes a second later.
constexpr std::int64_t kLastStartMs = kLastStartSecond * kMsPerSecond;

// The move skipped the tick of the last start second, and the clock had not
// reached it before: a tick at the first start second that could not start
// the alarm (another mode, say) leaves it to the skipped one.
bool Passed(DeviceTimeMs minute_start, const ClockMove& move) {
  return minute_start + kLastStartMs > move.from && minute_start + kLastStartMs <= move.to;
}

// Alarms in the local minutes a zone change skipped are late only by what
// followed the change.
std::int64_t LateMinutes(DeviceTimeMs minute_start, const ClockMove& move) {
  const std::int64_t skip = std::clamp<std::int64_t>(move.zone_skip_ms, 0, move.to - move.from);
  const DeviceTimeMs due = std::max(minute_start, move.from + skip);
  return move.to / kMsPerMinute - due / kMsPerMinute;
}

// An alarm waiting since its minute is late by the time that has passed; the
// minutes a zone change skipped never passed.
std::int64_t WaitingLateMinutes(DeviceTimeMs minute_start, const ClockMove& move) {
  const std::int64_t skip = std::clamp<std::int64_t>(move.zone_skip_ms, 0, move.to - move.from);
  return (move.to - skip) / kMsPerMinute - minute_start / kMsPerMinute;
}

}  // namespace

std::vector<PassedAlarm> PassedAlarms(const AlarmTableArray& table, std::uint8_t alarm_count,
                                      const ClockMove& move) {
  std::vector<PassedAlarm> passed;
  if (move.to <= move.from) {
    return passed;
  }
  const std::int64_t last_day = DayOf(move.to - kLastStartMs);
  for (int i = 1; i <= std::min<int>(alarm_count, kAlarmSlots); ++i) {
    const TAlarmRecord& r = table[i];
    if (!r.IsSet || r.Active != 1) {
      continue;
    }
    // Only the latest date counts: an alarm is reported once however long the gap.
    for (const std::int64_t day : {last_day, last_day - 1}) {
      const DeviceTimeMs minute_start = MinuteStart(r, day);
      if (Passed(minute_start, move)) {
        const MissReason reason = minute_start + kFirstStartMs <= move.from + move.slept_ms
                                      ? MissReason::Asleep
                                      : MissReason::ClockChanged;
        passed.push_back(
            {static_cast<std::uint8_t>(i), minute_start, LateMinutes(minute_start, move), reason});
        break;
      }
    }
  }
  std::stable_sort(passed.begin(), passed.end(), [](const PassedAlarm& a, const PassedAlarm& b) {
    return a.minute_start < b.minute_start;
  });
  return passed;
}

bool WaitedTooLong(const TAlarmRecord& r, std::int64_t day, const ClockMove& move) {
  return WaitingLateMinutes(MinuteStart(r, day), move) > kLateAlarmWindowMinutes;
}

DeviceTimeMs MinuteStart(const TAlarmRecord& r, std::int64_t day) {
  return day * kMsPerDay + r.TimeSort * kMsPerMinute;
}

}  // namespace tempolaris
