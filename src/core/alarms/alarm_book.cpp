#include "core/alarms/alarm_book.h"

#include <algorithm>
#include <limits>

namespace tempolaris {
namespace {

// A counter stops at its top rather than wrapping to zero.
constexpr std::uint16_t kMaxAckCount = std::numeric_limits<std::uint16_t>::max();

// What the keys change is put back; whether it rings and how often it was
// acknowledged is the record's life since, and stays.
TAlarmRecord ConfirmedFields(const TAlarmRecord& confirmed, const TAlarmRecord& live) {
  TAlarmRecord r = confirmed;
  r.Triggered = live.Triggered;
  r.HandAckCount = live.HandAckCount;
  r.AutoAckCount = live.AutoAckCount;
  return r;
}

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
  diary_.Follow(moves);
  const auto confirmed_before = confirmed_;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    confirmed_[moves[i]] = confirmed_before[i];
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

AlarmDateArray AlarmBook::Dates() const {
  const AlarmTableArray table = ConfirmedTable();
  AlarmDateArray dates{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (table[i].IsSet) {
      dates[i] = diary_.DatesOf(static_cast<std::uint8_t>(i), table[i].TimeSort);
    }
  }
  return dates;
}

AlarmDateArray AlarmBook::StoredDates() const {
  AlarmDateArray dates{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const std::uint8_t slot = stored_slot[i];
    if (slot != 0 && stored_table[slot].IsSet) {
      dates[slot] = diary_.DatesOf(static_cast<std::uint8_t>(i), stored_table[slot].TimeSort);
    }
  }
  return dates;
}

void AlarmBook::TakeAlarmDates(const AlarmDateArray& dates) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (AlarmTable[i].IsSet) {
      diary_.Take(static_cast<std::uint8_t>(i), AlarmTable[i].TimeSort, dates[i]);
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
  stored_table = ConfirmedTable();
  for (int i = 0; i <= kAlarmSlots; ++i) {
    stored_slot[i] = static_cast<std::uint8_t>(i);
  }
}

void AlarmBook::KeepConfirmed(std::uint8_t index) {
  if (index >= 1 && index <= kAlarmSlots && AlarmTable[index].IsSet && !confirmed_[index]) {
    confirmed_[index] = AlarmTable[index];
  }
}

void AlarmBook::Confirm(std::uint8_t index) {
  if (index <= kAlarmSlots) {
    confirmed_[index].reset();
  }
}

AlarmTableArray AlarmBook::ConfirmedTable() const {
  AlarmTableArray table = AlarmTable;
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (confirmed_[i]) {
      table[i] = ConfirmedFields(*confirmed_[i], AlarmTable[i]);
    }
  }
  return table;
}

bool AlarmBook::PutBackUnconfirmed() {
  if (std::none_of(confirmed_.begin(), confirmed_.end(),
                   [](const std::optional<TAlarmRecord>& r) { return r.has_value(); })) {
    return false;
  }
  AlarmTable = ConfirmedTable();
  confirmed_.fill(std::nullopt);
  Sort();
  return true;
}

}  // namespace tempolaris
