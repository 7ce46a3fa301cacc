/*
 * Sorts the alarm table by time and answers questions about it: how many alarms are set, whether a
 * time is taken, which alarm comes next. The searches look only at slots 1 to alarm_count, so they
 * cover the set alarms only while those stand first, and the choice of the earliest relies on a
 * prior sort. Anything kept per slot must follow the moves the sort returns.
 */
#include "core/alarms/alarm_table.h"

#include <algorithm>
#include <utility>

namespace tempolaris {
namespace {

// The cap keeps a count larger than the table from reading past its end.
int SearchLimit(std::uint8_t alarm_count) {
  return std::min<int>(alarm_count, kAlarmSlots);
}

bool MayBeChosen(const TAlarmRecord& r) {
  return r.IsSet && !r.Triggered && r.Active == 1;
}

}  // namespace

AlarmSlotMoves SortAlarmTable(AlarmTableArray& table) {
  // origin[slot] is the slot a record came from.
  AlarmSlotMoves origin{};
  for (int i = 0; i <= kAlarmSlots; ++i) {
    origin[i] = static_cast<std::uint8_t>(i);
  }
  for (int i = 1; i < kAlarmSlots; ++i) {
    int smallest = i;
    for (int j = i + 1; j <= kAlarmSlots; ++j) {
      if (table[j].TimeSort < table[smallest].TimeSort) {
        smallest = j;
      }
    }
    if (smallest == i) {
      continue;
    }
    std::swap(table[i], table[smallest]);
    // origin takes the same swaps as the table, so it keeps naming where each record began.
    std::swap(origin[i], origin[smallest]);
  }
  AlarmSlotMoves moves{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    // Inverts origin: a record from slot 3 that ends in slot 1 has origin[1] = 3, giving moves[3]
    // = 1.
    moves[origin[i]] = static_cast<std::uint8_t>(i);
  }
  return moves;
}

std::uint8_t CountSetAlarms(const AlarmTableArray& table, std::uint8_t alarm_anz) {
  std::uint8_t count = 0;
  for (int i = 1; i <= std::min<int>(alarm_anz, kAlarmSlots); ++i) {
    if (table[i].IsSet) {
      ++count;
    }
  }
  return count;
}

bool AlarmTimeTaken(const AlarmTableArray& table, std::uint8_t alarm_count, int index) {
  if (alarm_count == 0 || index < 1 || index > kAlarmSlots) {
    return false;
  }
  const int t = table[index].Hour * 60 + table[index].Minute;
  for (int j = 1; j <= SearchLimit(alarm_count); ++j) {
    if (j != index && table[j].Hour * 60 + table[j].Minute == t) {
      return true;
    }
  }
  return false;
}

std::uint8_t FindNextAlarm(const AlarmTableArray& table, std::uint8_t alarm_count,
                           std::int32_t now_minute, std::uint8_t passed_over,
                           const AlarmSlotSet& rang_today) {
  const int limit = SearchLimit(alarm_count);
  for (int i = 1; i <= limit; ++i) {
    if (MayBeChosen(table[i]) && table[i].TimeSort >= now_minute && i != passed_over &&
        !rang_today[i]) {
      return static_cast<std::uint8_t>(i);
    }
  }
  // Nothing is left today, so time and rang_today no longer count: at 22:00 (1320) a lone 07:00
  // alarm (420) fails the first pass and is returned here.
  for (int i = 1; i <= limit; ++i) {
    if (MayBeChosen(table[i]) && i != passed_over) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return 0;
}

}  // namespace tempolaris
