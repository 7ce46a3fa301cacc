#include "core/alarms/alarm_book.h"

#include <algorithm>
#include <limits>

namespace tempolaris {
namespace {

// A counter stops at its top rather than wrapping to zero.
constexpr std::uint16_t kMaxAckCount = std::numeric_limits<std::uint16_t>::max();

}  // namespace

void AlarmBook::Sort() {
  const AlarmSlotMoves moves = SortAlarmTable(AlarmTable);
  RingingAlarm = moves[RingingAlarm];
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

AlarmDateArray AlarmBook::DatesOf(const AlarmTableArray& table) const {
  AlarmDateArray dates{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (table[i].IsSet) {
      dates[i] = {diary.LastRang(table[i].TimeSort), diary.LastReported(table[i].TimeSort)};
    }
  }
  return dates;
}

void AlarmBook::TakeAlarmDates(const AlarmDateArray& dates) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (!AlarmTable[i].IsSet) {
      continue;
    }
    if (dates[i].rang) {
      diary.Rang(AlarmTable[i].TimeSort, *dates[i].rang);
    }
    if (dates[i].reported) {
      diary.Reported(AlarmTable[i].TimeSort, *dates[i].reported);
    }
  }
}

void AlarmBook::CountAcknowledgement(TAlarmRecord& r) const {
  std::uint16_t& count = AutoAcknowledging ? r.AutoAckCount : r.HandAckCount;
  if (count < kMaxAckCount) {
    ++count;
  }
}

void AlarmBook::RememberStoredTable() {
  stored_table = AlarmTable;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    stored_slot[i] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace tempolaris
