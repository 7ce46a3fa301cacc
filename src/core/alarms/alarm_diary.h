// Which device date each alarm last rang on, and on which it was last
// reported missed. The settings file keeps both, so that a restart neither
// rings an alarm twice on one date nor reports it twice. An alarm is known by
// its record, so two alarms of one minute each keep their own dates; the
// dates follow the record through every sort. They hold for the minute the
// record had when they were written: an alarm moved to another time is a new
// one and rings at its new time the same day.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/alarms/alarm_table.h"
#include "core/clock/last_run.h"

namespace tempolaris {

class AlarmDiary {
 public:
  bool RangOn(std::uint8_t slot, std::int32_t minute, std::int64_t day) const {
    return Find(slot, minute).rang == day;
  }
  bool ReportedOn(std::uint8_t slot, std::int32_t minute, std::int64_t day) const {
    return Find(slot, minute).reported == day;
  }
  AlarmDates DatesOf(std::uint8_t slot, std::int32_t minute) const {
    const Days days = Find(slot, minute);
    return {Known(days.rang), Known(days.reported)};
  }
  // Only the latest date is kept: a clock set back before it lives the days
  // from there anew.
  void Rang(std::uint8_t slot, std::int32_t minute, std::int64_t day) {
    Of(slot, minute).rang = day;
  }
  void Reported(std::uint8_t slot, std::int32_t minute, std::int64_t day) {
    Of(slot, minute).reported = day;
  }
  void Take(std::uint8_t slot, std::int32_t minute, const AlarmDates& dates) {
    Days& days = Of(slot, minute);
    days.rang = dates.rang.value_or(kNoDay);
    days.reported = dates.reported.value_or(kNoDay);
  }
  // The table was sorted: moves[old slot] is each record's new slot.
  void Follow(const AlarmSlotMoves& moves) {
    const std::array<Days, kAlarmSlots + 1> before = days_;
    for (int i = 0; i <= kAlarmSlots; ++i) {
      days_[moves[i]] = before[i];
    }
  }

 private:
  static constexpr std::int64_t kNoDay = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int32_t kNoMinute = -1;
  struct Days {
    std::int32_t minute = kNoMinute;
    std::int64_t rang = kNoDay;
    std::int64_t reported = kNoDay;
  };
  static std::optional<std::int64_t> Known(std::int64_t day) {
    return day == kNoDay ? std::nullopt : std::optional<std::int64_t>(day);
  }
  static bool InTable(std::uint8_t slot) { return slot >= 1 && slot <= kAlarmSlots; }
  Days Find(std::uint8_t slot, std::int32_t minute) const {
    return InTable(slot) && days_[slot].minute == minute ? days_[slot] : Days{};
  }
  // The dates of another minute belonged to the alarm before it was moved.
  Days& Of(std::uint8_t slot, std::int32_t minute) {
    Days& days = days_[InTable(slot) ? slot : 0];
    if (days.minute != minute) {
      days = Days{minute};
    }
    return days;
  }

  std::array<Days, kAlarmSlots + 1> days_{};
};

}  // namespace tempolaris
