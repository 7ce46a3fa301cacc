// The alarms: the table and its texts, how many are set and which is next,
// the records as the keys propose, change, store and delete them, the ringing
// alarm's tone sequence and its acknowledgement, the alarms waiting behind it,
// the diary of what rang and what was reported on which date, and what a save
// writes or puts back. It knows no ports and no mode: the device asks it, then
// sounds, lights, shows and writes what follows; the time it is asked at is
// the device clock's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/alarms/alarm_diary.h"
#include "core/alarms/alarm_table.h"
#include "core/clock/last_run.h"
#include "core/device/device_records.h"
#include "core/text/civil_time.h"

namespace tempolaris {

constexpr int kNoAlarm = 0;
// A fresh book's tone count; a start sets it from the parameters.
constexpr std::int32_t kInitialTonesLeft = 24;

// The device time as the book's choices need it.
struct AlarmMoment {
  std::int32_t minute_of_day = 0;
  std::uint16_t second = 0;
  // Minutes and days since year 1.
  std::int64_t minute = 0;
  std::int64_t day = 0;

  static AlarmMoment At(DeviceTimeMs t);
};

// The fields the cursor keys change in alarm entry.
enum class AlarmField { Channel, Hour, Minute, Text };

class AlarmBook {
 public:
  struct WaitingAlarm {
    std::uint8_t slot;
    std::int64_t day;
  };
  // What one step of the tone timer did.
  enum class ToneStep {
    Idle,       // no alarm rings
    Vanished,   // the ringing record was deleted or overwritten meanwhile
    Continues,  // the timer runs on
    Exhausted,  // the last tone: the sequence acknowledges itself
  };
  struct Tone {
    ToneStep step = ToneStep::Idle;
    // This step sounds the channel's tone (every other one does).
    bool sounds = false;
  };
  // A change the file may refuse, and what puts it back.
  struct CountersUndo {
    AlarmTableArray table;
    AlarmTableArray stored;
  };

  AlarmBook() { texts_[0].clear(); }

  // --- The table and what follows from it ---
  const AlarmTableArray& AlarmTable() const { return table_; }
  const TAlarmRecord& Record(std::uint8_t slot) const { return table_[slot]; }
  const AlarmTextArray& AlarmTexts() const { return texts_; }
  // The text of the record's index; the empty text for one the table lacks.
  const std::string& TextOf(const TAlarmRecord& r) const;
  std::uint8_t AlarmCount() const { return count_; }
  std::uint8_t NextAlarm() const { return next_; }
  // Another slot among the set ones has the same hour and minute.
  bool AlarmTimeTaken(int slot) const;
  // The first free slot within the table's size, 0 when it is full.
  std::uint8_t FirstFreeRecord() const;

  // The table as the file had it, repaired, counted and sorted; the set
  // alarms it had to clear are returned. table_size is how many slots count.
  std::vector<TAlarmRecord> TakeStoredTable(const AlarmTableArray& read,
                                            const AlarmDateArray& dates, std::uint8_t table_size);
  // The texts in force; returns the ones before, to put back.
  AlarmTextArray TakeTexts(const AlarmTextArray& texts);
  // Chooses the next alarm from now: the first at or after the minute that
  // can still start, else the earliest of the next day; what rang today waits
  // for the next day, and the one that rang last waits out its minute.
  void ChooseNext(const AlarmMoment& now);

  // --- The records under the keys ---
  // A fresh record in a free slot, proposing the hour and minute; it is not
  // set, so it neither rings nor counts until stored.
  void Propose(std::uint8_t slot, std::uint16_t hour, std::uint16_t minute);
  // A fresh record left unstored must not sort in among the stored alarms.
  void AbandonFresh(std::uint8_t slot);
  // Changes a field; a stored record keeps what it was until "OK" stores it,
  // "Löschen" deletes it or the entry is left, so nothing unconfirmed rings
  // or is saved.
  void SetField(std::uint8_t slot, AlarmField field, int value);
  // "OK": the record is set with no hand acknowledgements. Both keys sort the
  // table and choose the next alarm from now.
  void Store(std::uint8_t slot, const AlarmMoment& now);
  void Delete(std::uint8_t slot, const AlarmMoment& now);
  // Puts every changed record back as confirmed and sorts the table; the
  // next alarm is chosen again when anything was put back.
  void PutBackUnconfirmed(const AlarmMoment& now);
  // The table with every unconfirmed change left out; each record in its slot.
  AlarmTableArray ConfirmedTable() const;

  // --- The ringing sequence ---
  std::uint8_t RingingAlarm() const { return ringing_; }
  bool AlarmRinging() const { return ringing_now_; }
  std::int32_t TonesLeft() const { return tones_left_; }
  bool TonePhase() const { return tone_phase_; }
  bool AutoAcknowledging() const { return auto_acknowledging_; }
  bool Waiting(std::uint8_t slot) const;
  // The next alarm may start now: its minute has come at a start second,
  // nothing rings, and it has not rung on this date.
  bool MayStart(std::uint8_t slot, const AlarmMoment& now) const;
  // The alarm rings from now on, tones times two steps; it counts as rung on day.
  void Start(std::uint8_t slot, std::int64_t day, std::int32_t tones, const AlarmMoment& now);
  // Every other alarm whose minute has come while one rings waits for it.
  void RememberDueNow(const AlarmMoment& now);
  // A late alarm waits behind what rings, unless it rings or rang already.
  void Wait(std::uint8_t slot, std::int64_t day);
  // The waiting alarm that starts next, chosen as the next alarm; none while
  // one rings. Outside alarm mode the waiting ones are dropped.
  std::optional<WaitingAlarm> TakeWaiting(bool alarm_mode);
  // Waiting alarms for which late is too late are dropped and returned.
  template <typename TooLate>
  std::vector<WaitingAlarm> DropWaiting(TooLate too_late);
  Tone StepTone();
  // The ringing alarm is acknowledged, by hand or, after Exhausted, by
  // itself; each counts its own way. Returns the acknowledged record, none
  // when nothing rang. The next alarm is chosen from now either way.
  std::optional<TAlarmRecord> Acknowledge(const AlarmMoment& now);
  // Outside alarm mode the sequence ends without choosing anything; count:
  // it ended by itself and counts as acknowledged.
  TAlarmRecord EndOutsideAlarmMode(bool count);
  // The self-acknowledgement after Exhausted is over.
  void SelfAcknowledged() { auto_acknowledging_ = false; }
  // A finished edit starts the next sequence on a tone.
  void RestartTonePhase() { tone_phase_ = true; }
  // Whether the ringing alarm's notice is up.
  void NoticeShown() { notice_shown_ = true; }
  bool TakeNoticeShown() { return std::exchange(notice_shown_, false); }

  // --- Dates ---
  bool RangOn(std::uint8_t slot, std::int64_t day) const {
    return diary_.RangOn(slot, table_[slot].TimeSort, day);
  }
  AlarmSlotSet RangOn(std::int64_t day) const;
  // Marks it reported on day, false when it was already.
  bool MarkReported(std::uint8_t slot, std::int64_t day);
  // The dates of each record of ConfirmedTable(), in its slot.
  AlarmDateArray Dates() const;

  // --- What a save writes or puts back ---
  // ConfirmedTable() was written: it is the stored one, each record in its slot.
  void RememberStoredTable();
  // The table as last written, and its dates in its slots.
  const AlarmTableArray& StoredTable() const { return stored_table_; }
  AlarmDateArray StoredDates() const;
  // The ringing record's flag and counters go into the stored table, where
  // the record stood when it was last written; false when it was not.
  bool TakeRingingIntoStored();
  // The overview's counters go into both tables, each to its record.
  CountersUndo TakeAckCounters(const AlarmTableArray& edited);
  void PutBack(const CountersUndo& undo);

  // --- The run before ---
  void TakeLastRun(const std::optional<LastRun>& run) { last_run_ = run; }
  const std::optional<LastRun>& LastRunBefore() const { return last_run_; }
  // Whether the moment last written said alarm mode.
  bool RecordedAlarmMode() const { return recorded_alarm_mode_; }
  void RecordAlarmMode(bool alarm_mode) { recorded_alarm_mode_ = alarm_mode; }

 private:
  void Sort();
  void KeepConfirmed(std::uint8_t slot);
  void Confirm(std::uint8_t slot);
  void CountAcknowledgement(TAlarmRecord& r) const;
  std::uint8_t PassedOver(const AlarmMoment& now) const;

  AlarmTableArray table_{};
  AlarmTextArray texts_{};
  std::uint8_t table_size_ = kAlarmSlots;
  std::uint8_t count_ = 0;
  std::uint8_t next_ = 0;
  std::uint8_t ringing_ = 0;
  bool ringing_now_ = false;
  std::int32_t tones_left_ = kInitialTonesLeft;
  bool tone_phase_ = false;
  bool auto_acknowledging_ = false;
  // The device minute in which ringing_ started.
  std::int64_t ringing_start_minute_ = -1;
  // Alarms whose minute came while another one rang, or that ring late, in
  // the order they fell due.
  std::vector<WaitingAlarm> waiting_;
  bool notice_shown_ = false;
  // The sort key the fresh record had before the keys changed it.
  std::int32_t fresh_time_sort_ = kInitialTimeSort;
  std::optional<LastRun> last_run_;
  bool recorded_alarm_mode_ = false;
  // The table as last written, so that a count can be saved without saving
  // records that an editor is still changing; stored_slot_[i] is where the
  // record now in slot i stood then (0 for none).
  AlarmTableArray stored_table_{};
  AlarmSlotMoves stored_slot_{};
  AlarmDiary diary_;
  std::array<std::optional<TAlarmRecord>, kAlarmSlots + 1> confirmed_{};
};

template <typename TooLate>
std::vector<AlarmBook::WaitingAlarm> AlarmBook::DropWaiting(TooLate too_late) {
  std::vector<WaitingAlarm> dropped, still_waiting;
  for (const WaitingAlarm& w : waiting_) {
    const bool in_table = w.slot > 0 && w.slot <= kAlarmSlots;
    (in_table && too_late(table_[w.slot], w.day) ? dropped : still_waiting).push_back(w);
  }
  waiting_ = std::move(still_waiting);
  return dropped;
}

}  // namespace tempolaris
