/*
 * Keeps everything that refers to an alarm by slot number in step with a sort, and answers which
 * alarms rang or wait.
 */
#include "core/alarm_book.h"

#include <algorithm>

namespace tempolaris {

void AlarmBook::Sort() {
  const AlarmSlotMoves moves = SortAlarmTable(AlarmTable);
  RingingAlarm = moves[RingingAlarm];
  // Read from a copy: filling in place would overwrite slots whose old value is still to be moved.
  const AlarmSlotMoves stored_before = stored_slot;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    stored_slot[moves[i]] = stored_before[i];
  }
  for (WaitingAlarm& w : pending) {
    w.slot = moves[w.slot];
  }
}

AlarmSlotSet AlarmBook::RangOn(std::int64_t day) const {
  AlarmSlotSet rang;
  for (int i = 1; i <= std::min<int>(AlarmCount, kAlarmSlots); ++i) {
    rang[i] = RangOn(static_cast<std::uint8_t>(i), day);
  }
  return rang;
}

bool AlarmBook::Waiting(std::uint8_t index) const {
  return std::any_of(pending.begin(), pending.end(),
                     [index](const WaitingAlarm& w) { return w.slot == index; });
}

}  // namespace tempolaris
