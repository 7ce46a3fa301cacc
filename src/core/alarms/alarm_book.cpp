/*
 * Keeps the alarm table, chooses the next alarm and takes a ringing one from start to
 * acknowledgement. Slots count from 1, and 0 stands for none. Sort renumbers the records, so it
 * carries the ringing slot, the waiting queue, the diary and the kept copies along; a slot number
 * held by a caller may be stale afterwards. Edits go straight into the table, while confirmed_
 * keeps the earlier record until Store, Delete or PutBackUnconfirmed. A ring runs from Start
 * through StepTone to Acknowledge or EndOutsideAlarmMode.
 */
#include "core/alarms/alarm_book.h"

#include <algorithm>
#include <limits>

namespace tempolaris {
namespace {

// A counter stops at its top rather than wrapping to zero.
constexpr std::uint16_t kMaxAckCount = std::numeric_limits<std::uint16_t>::max();
constexpr int kMinutesPerHour = 60;
constexpr int kLastMinute = 59;

// What the keys change is put back; whether it rings and how often it was
// acknowledged is the record's life since, and stays.
TAlarmRecord ConfirmedFields(const TAlarmRecord& confirmed, const TAlarmRecord& live) {
  TAlarmRecord r = confirmed;
  r.Triggered = live.Triggered;
  r.HandAckCount = live.HandAckCount;
  r.AutoAckCount = live.AutoAckCount;
  return r;
}

bool InTable(int slot) {
  return slot >= 1 && slot <= kAlarmSlots;
}

bool AtStartSecond(const AlarmMoment& now) {
  // Two seconds qualify, so an alarm missed at the first can still start at the second; the RangOn
  // checks keep one that has rung from starting twice.
  return now.second == kFirstStartSecond || now.second == kLastStartSecond;
}

// A record that holds no alarm: the fields a fresh proposal and a deletion
// both clear.
void Clear(TAlarmRecord& r, std::uint16_t hour, std::uint16_t minute) {
  // TimeSort and the acknowledgement counters are left alone: Propose resets the counters itself,
  // and Delete sets its own sort key.
  r.Active = 1;
  r.Channel = 1;
  r.Hour = hour;
  r.Minute = minute;
  r.TextIndex = 0;
  r.Triggered = 0;
  r.IsSet = 0;
}

// Clears what could crash or mislead: an unknown text, an impossible time, a
// sort key that disagrees with the time, and a Triggered flag saved while an
// alarm rang. Returns false when the record cannot be kept.
bool Repair(TAlarmRecord& r) {
  // A TimeSort above kMinutesPerDay marks a record without an alarm, so it is tested before the
  // key is recomputed below.
  if (!r.IsSet || r.TimeSort > kMinutesPerDay || r.Hour > kLastHourOfDay ||
      r.Minute > kLastMinute) {
    r = RepairedAlarmRecord(r.Channel);
    return false;
  }
  // The key is the minute of the day: 06:45 gives 6 * 60 + 45 = 405.
  r.TimeSort = r.Hour * kMinutesPerHour + r.Minute;
  if (r.TextIndex > kAlarmTextCount) {
    r.TextIndex = 0;
  }
  r.Triggered = 0;
  return true;
}

}  // namespace

AlarmMoment AlarmMoment::At(DeviceTimeMs t) {
  const CivilTime c = DecodeCivilTime(t);
  // At 07:30 minute_of_day is 450 on any day, whereas minute counts on across days, so PassedOver
  // cannot mistake tomorrow's 07:30 for today's.
  return AlarmMoment{c.hour * kMinutesPerHour + c.minute, c.second, t / kMsPerMinute, DayOf(t)};
}

// --- The table and what follows from it ---

const std::string& AlarmBook::TextOf(const TAlarmRecord& r) const {
  // Entry 0 is the empty text, which TakeTexts clears on every load, so an index out of range
  // reads as no text.
  return texts_[r.TextIndex <= kAlarmTextCount ? r.TextIndex : 0];
}

bool AlarmBook::AlarmTimeTaken(int slot) const {
  // The qualification is needed: the member of the same name hides the free function.
  return tempolaris::AlarmTimeTaken(table_, count_, slot);
}

// Returns 0 when the table is full; Propose ignores that slot.
std::uint8_t AlarmBook::FirstFreeRecord() const {
  for (int i = 1; i <= table_size_ && i <= kAlarmSlots; ++i) {
    if (table_[i].IsSet == 0) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return 0;
}

std::vector<TAlarmRecord> AlarmBook::TakeStoredTable(const AlarmTableArray& read,
                                                     const AlarmDateArray& dates,
                                                     std::uint8_t table_size) {
  table_ = read;
  table_size_ = table_size;
  std::vector<TAlarmRecord> dropped;
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const TAlarmRecord before = table_[i];
    // Repair also returns false for records that were never set, so only those set before it are
    // reported as dropped.
    if (!Repair(table_[i]) && before.IsSet) {
      dropped.push_back(before);
    }
  }
  // The dates are indexed by the slots as read, so the diary must take them before Sort moves the
  // records.
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (table_[i].IsSet) {
      diary_.Take(static_cast<std::uint8_t>(i), table_[i].TimeSort, dates[i]);
    }
  }
  Sort();
  // Remembered after the sort, so that stored and live slots start out equal.
  RememberStoredTable();
  return dropped;
}

AlarmTextArray AlarmBook::TakeTexts(const AlarmTextArray& texts) {
  AlarmTextArray before = std::exchange(texts_, texts);
  texts_[0].clear();
  return before;
}

// Once the last start second of this minute has gone, its alarm can no longer
// start: choosing it would hide the next minute's alarm until the refresh that
// comes only after that alarm's start seconds.
void AlarmBook::ChooseNext(const AlarmMoment& now) {
  // Late in 07:30 the search starts from 451 instead of 450. Late in 23:59 it starts from 1440,
  // one past the last minute of the day.
  const std::int32_t from =
      now.second >= kLastStartSecond ? now.minute_of_day + 1 : now.minute_of_day;
  next_ = FindNextAlarm(table_, count_, from, PassedOver(now), RangOn(now.day));
}

// The alarm that rang last is passed over only during the minute it started
// in, so a single daily alarm is chosen again for the next day.
std::uint8_t AlarmBook::PassedOver(const AlarmMoment& now) const {
  return now.minute == ringing_start_minute_ ? ringing_ : 0;
}

// Every change of which records are set ends in a sort: the count is kept
// here, in one place.
void AlarmBook::Sort() {
  // moves maps an old slot to its new one. next_ is not carried along; Store, Delete and
  // PutBackUnconfirmed choose it again after sorting.
  const AlarmSlotMoves moves = SortAlarmTable(table_);
  count_ = CountSetAlarms(table_, table_size_);
  ringing_ = moves[ringing_];
  // The copy is needed because writing in place would overwrite entries not yet read. If a record
  // goes from slot 5 to 2, entry 2 takes the old entry 5.
  const AlarmSlotMoves stored_before = stored_slot_;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    stored_slot_[moves[i]] = stored_before[i];
  }
  for (WaitingAlarm& w : waiting_) {
    w.slot = moves[w.slot];
  }
  diary_.Follow(moves);
  const auto confirmed_before = confirmed_;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    confirmed_[moves[i]] = confirmed_before[i];
  }
}

// --- The records under the keys ---

void AlarmBook::Propose(std::uint8_t slot, std::uint16_t hour, std::uint16_t minute) {
  if (!InTable(slot)) {
    return;
  }
  TAlarmRecord& r = table_[slot];
  // SetField will overwrite the sort key, so AbandonFresh needs it kept. There is room for one key
  // only, so a second proposal replaces the first one's.
  fresh_time_sort_ = r.TimeSort;
  Clear(r, hour, minute);
  r.Reserve1 = r.Reserve2 = r.Reserve3 = 0;
  r.HandAckCount = r.AutoAckCount = 0;
}

void AlarmBook::AbandonFresh(std::uint8_t slot) {
  if (!InTable(slot)) {
    return;
  }
  TAlarmRecord& r = table_[slot];
  // Acts only on a proposal that was never stored and whose key already reads as a time; the empty
  // record gets back a key that does not.
  if (r.IsSet == 0 && r.TimeSort <= kMinutesPerDay) {
    r.TimeSort = fresh_time_sort_ > kMinutesPerDay ? fresh_time_sort_ : kInitialTimeSort;
  }
}

void AlarmBook::SetField(std::uint8_t slot, AlarmField field, int value) {
  if (!InTable(slot)) {
    return;
  }
  // Must come before the first write, or the kept copy would already hold the edit.
  KeepConfirmed(slot);
  TAlarmRecord& r = table_[slot];
  // The value is not checked for range here; that is up to the caller.
  const auto v = static_cast<std::uint16_t>(value);
  switch (field) {
    case AlarmField::Channel:
      r.Channel = v;
      break;
    case AlarmField::Hour:
      r.Hour = v;
      break;
    case AlarmField::Minute:
      r.Minute = v;
      break;
    case AlarmField::Text:
      r.TextIndex = v;
      break;
  }
  // The record keeps its slot while it is edited, even if the new key is out of order; Store sorts
  // it.
  r.TimeSort = r.Hour * kMinutesPerHour + r.Minute;
}

void AlarmBook::Store(std::uint8_t slot, const AlarmMoment& now) {
  if (!InTable(slot)) {
    return;
  }
  TAlarmRecord& r = table_[slot];
  r.HandAckCount = 0;
  r.IsSet = 1;
  if (r.Channel > kChannelCount) {
    r.Channel = 1;
  }
  // From here on PutBackUnconfirmed can no longer undo the edit.
  Confirm(slot);
  Sort();
  ChooseNext(now);
}

void AlarmBook::Delete(std::uint8_t slot, const AlarmMoment& now) {
  if (!InTable(slot)) {
    return;
  }
  // A kept copy left behind would bring the deleted alarm back through ConfirmedTable.
  Confirm(slot);
  TAlarmRecord& r = table_[slot];
  Clear(r, 0, 0);
  r.TimeSort = kDeletedTimeSort;
  Sort();
  ChooseNext(now);
}

void AlarmBook::KeepConfirmed(std::uint8_t slot) {
  // Only the first edit makes a copy; later ones must not replace it with a half-edited record. A
  // fresh proposal is not set, so it has nothing to go back to.
  if (InTable(slot) && table_[slot].IsSet && !confirmed_[slot]) {
    confirmed_[slot] = table_[slot];
  }
}

void AlarmBook::Confirm(std::uint8_t slot) {
  if (slot <= kAlarmSlots) {
    confirmed_[slot].reset();
  }
}

// The table without unfinished edits. The live table is not changed, so a save can use this while
// the user is still editing.
AlarmTableArray AlarmBook::ConfirmedTable() const {
  AlarmTableArray table = table_;
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (confirmed_[i]) {
      table[i] = ConfirmedFields(*confirmed_[i], table_[i]);
    }
  }
  return table;
}

void AlarmBook::PutBackUnconfirmed(const AlarmMoment& now) {
  if (std::none_of(confirmed_.begin(), confirmed_.end(),
                   [](const std::optional<TAlarmRecord>& r) { return r.has_value(); })) {
    return;
  }
  table_ = ConfirmedTable();
  confirmed_.fill(std::nullopt);
  Sort();
  ChooseNext(now);
}

// --- The ringing sequence ---

bool AlarmBook::Waiting(std::uint8_t slot) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [slot](const WaitingAlarm& w) { return w.slot == slot; });
}

bool AlarmBook::MayStart(std::uint8_t slot, const AlarmMoment& now) const {
  // The day's diary is consulted because the time still matches at the second start second.
  return !ringing_now_ && AtStartSecond(now) && count_ > 0 && InTable(slot) &&
         now.minute_of_day == table_[slot].TimeSort && table_[slot].IsSet && !RangOn(slot, now.day);
}

// The day is passed apart from now, since a waiting alarm may start after midnight: one due at
// 23:59 still counts for the day it was due.
void AlarmBook::Start(std::uint8_t slot, std::int64_t day, std::int32_t tones,
                      const AlarmMoment& now) {
  diary_.Rang(slot, table_[slot].TimeSort, day);
  table_[slot].Triggered = 1;
  tones_left_ = tones;
  ringing_ = slot;
  ringing_now_ = true;
  ringing_start_minute_ = now.minute;
}

// The next alarm is not chosen while one rings; another of the ringing one's
// minute waits too.
void AlarmBook::RememberDueNow(const AlarmMoment& now) {
  if (count_ == 0 || !AtStartSecond(now)) {
    return;
  }
  // The loop covers the first count_ slots and so relies on Sort having put the set records in
  // front.
  for (int i = 1; i <= std::min<int>(count_, kAlarmSlots); ++i) {
    const auto due = static_cast<std::uint8_t>(i);
    const TAlarmRecord& r = table_[due];
    if (r.TimeSort == now.minute_of_day && r.IsSet && r.Active == 1 && !r.Triggered &&
        due != ringing_ && !Waiting(due) && !RangOn(due, now.day)) {
      waiting_.push_back({due, now.day});
    }
  }
}

void AlarmBook::Wait(std::uint8_t slot, std::int64_t day) {
  // Whether the record is set and active is not asked here; TakeWaiting checks that when the
  // entry's turn comes.
  if (!InTable(slot) || table_[slot].Triggered || RangOn(slot, day) || Waiting(slot)) {
    return;
  }
  waiting_.push_back({slot, day});
}

std::optional<AlarmBook::WaitingAlarm> AlarmBook::TakeWaiting(bool alarm_mode) {
  // Entries leave in the order they came. While an alarm rings the queue is left untouched;
  // outside alarm mode it is emptied without starting anything.
  while (!waiting_.empty() && !ringing_now_) {
    const WaitingAlarm next = waiting_.front();
    waiting_.erase(waiting_.begin());
    if (!alarm_mode || !InTable(next.slot)) {
      continue;
    }
    // The record may have been deleted, switched off or rung since it was queued, so its state is
    // checked again.
    const TAlarmRecord& r = table_[next.slot];
    if (r.IsSet && r.Active == 1 && !r.Triggered && !RangOn(next.slot, next.day)) {
      next_ = next.slot;
      return next;
    }
  }
  return std::nullopt;
}

AlarmBook::Tone AlarmBook::StepTone() {
  if (!InTable(ringing_)) {
    return {ToneStep::Idle, false};
  }
  if (!table_[ringing_].Triggered) {
    // Delete clears Triggered, so deleting the ringing alarm ends up here; ringing_now_ stays set
    // until the ring is ended.
    return {ToneStep::Vanished, false};
  }
  const bool sounds = tone_phase_;
  tone_phase_ = !tone_phase_;
  // With three tones, two steps return Continues and the third Exhausted. Sounding and silent
  // steps both count.
  --tones_left_;
  if (tones_left_ >= 1 || auto_acknowledging_) {
    return {ToneStep::Continues, sounds};
  }
  // The flag makes later steps return Continues, so Exhausted is reported only once.
  auto_acknowledging_ = true;
  return {ToneStep::Exhausted, sounds};
}

void AlarmBook::CountAcknowledgement(TAlarmRecord& r) const {
  std::uint16_t& count = auto_acknowledging_ ? r.AutoAckCount : r.HandAckCount;
  if (count < kMaxAckCount) {
    ++count;
  }
}

std::optional<TAlarmRecord> AlarmBook::Acknowledge(const AlarmMoment& now) {
  std::optional<TAlarmRecord> acknowledged;
  if (ringing_now_) {
    TAlarmRecord& r = table_[ringing_];
    // ringing_ keeps its slot, because PassedOver still needs it for the rest of the start minute.
    ringing_now_ = false;
    r.Triggered = 0;
    CountAcknowledgement(r);
    // Copied after counting, so the caller sees the new counter.
    acknowledged = r;
  }
  ChooseNext(now);
  return acknowledged;
}

// Unlike Acknowledge, this neither checks that an alarm rings nor chooses the next one.
TAlarmRecord AlarmBook::EndOutsideAlarmMode(bool count) {
  ringing_now_ = false;
  TAlarmRecord& r = table_[ringing_];
  r.Triggered = 0;
  if (count) {
    CountAcknowledgement(r);
  }
  return r;
}

// --- Dates ---

AlarmSlotSet AlarmBook::RangOn(std::int64_t day) const {
  AlarmSlotSet rang;
  for (int i = 1; i <= std::min<int>(count_, kAlarmSlots); ++i) {
    rang[i] = RangOn(static_cast<std::uint8_t>(i), day);
  }
  return rang;
}

// True only for the first report of this slot at its present time on that day.
bool AlarmBook::MarkReported(std::uint8_t slot, std::int64_t day) {
  if (diary_.ReportedOn(slot, table_[slot].TimeSort, day)) {
    return false;
  }
  diary_.Reported(slot, table_[slot].TimeSort, day);
  return true;
}

AlarmDateArray AlarmBook::Dates() const {
  // The confirmed times are used, so an alarm being moved from 07:00 to 08:00 is still looked up
  // under 07:00.
  const AlarmTableArray table = ConfirmedTable();
  AlarmDateArray dates{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (table[i].IsSet) {
      dates[i] = diary_.DatesOf(static_cast<std::uint8_t>(i), table[i].TimeSort);
    }
  }
  return dates;
}

// --- What a save writes or puts back ---

void AlarmBook::RememberStoredTable() {
  stored_table_ = ConfirmedTable();
  for (int i = 0; i <= kAlarmSlots; ++i) {
    // Each entry names the stored slot of a live record; Sort then keeps this link up to date.
    stored_slot_[i] = static_cast<std::uint8_t>(i);
  }
}

AlarmDateArray AlarmBook::StoredDates() const {
  AlarmDateArray dates{};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const std::uint8_t slot = stored_slot_[i];
    if (slot != 0 && stored_table_[slot].IsSet) {
      // The diary goes by live slots and the result by stored ones: if stored slot 5 now lives in
      // 2, dates[5] comes from diary slot 2.
      dates[slot] = diary_.DatesOf(static_cast<std::uint8_t>(i), stored_table_[slot].TimeSort);
    }
  }
  return dates;
}

bool AlarmBook::TakeRingingIntoStored() {
  const std::uint8_t slot = stored_slot_[ringing_];
  if (slot == 0) {
    return false;
  }
  const TAlarmRecord& r = table_[ringing_];
  TAlarmRecord& stored = stored_table_[slot];
  // Only the ringing state is copied, so other unsaved changes to the record stay out of the
  // stored table.
  stored.Triggered = r.Triggered;
  stored.HandAckCount = r.HandAckCount;
  stored.AutoAckCount = r.AutoAckCount;
  return true;
}

AlarmBook::CountersUndo AlarmBook::TakeAckCounters(const AlarmTableArray& edited) {
  // Taken before the first write. PutBack goes by slot number, so no sort may happen in between.
  CountersUndo undo{table_, stored_table_};
  for (int i = 1; i <= kAlarmSlots; ++i) {
    // The edited table must use the live slots; its other fields are ignored.
    table_[i].HandAckCount = edited[i].HandAckCount;
    table_[i].AutoAckCount = edited[i].AutoAckCount;
    const std::uint8_t slot = stored_slot_[i];
    if (slot != 0) {
      stored_table_[slot].HandAckCount = table_[i].HandAckCount;
      stored_table_[slot].AutoAckCount = table_[i].AutoAckCount;
    }
  }
  return undo;
}

// Only the counters go back: the flags may have changed since.
void AlarmBook::PutBack(const CountersUndo& undo) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    table_[i].HandAckCount = undo.table[i].HandAckCount;
    table_[i].AutoAckCount = undo.table[i].AutoAckCount;
  }
  stored_table_ = undo.stored;
}

}  // namespace tempolaris
