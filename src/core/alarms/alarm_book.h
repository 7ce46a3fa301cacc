// The alarms: the table and its texts, which alarm is next and which rings,
// the tone sequence and its acknowledgement, the alarms waiting behind the
// ringing one, and the diary of what rang and what was reported on which
// date. It stops at the records: when a tick starts an alarm and what the
// front panel shows of it is the device's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/alarms/alarm_diary.h"
#include "core/alarms/alarm_table.h"
#include "core/clock/last_run.h"
#include "core/device/device_records.h"

namespace tempolaris {

constexpr int kNoAlarm = 0;

class AlarmBook {
 public:
  AlarmBook() { AlarmTexts[0].clear(); }

  // The table sorted; the ringing, the stored and the waiting alarms, their
  // dates and what they were before an unconfirmed change follow their records.
  void Sort();
  bool RangOn(std::uint8_t index, std::int64_t day) const {
    return diary_.RangOn(index, AlarmTable[index].TimeSort, day);
  }
  AlarmSlotSet RangOn(std::int64_t day) const;
  bool ReportedOn(std::uint8_t index, std::int64_t day) const {
    return diary_.ReportedOn(index, AlarmTable[index].TimeSort, day);
  }
  void MarkRang(std::uint8_t index, std::int64_t day) {
    diary_.Rang(index, AlarmTable[index].TimeSort, day);
  }
  void MarkReported(std::uint8_t index, std::int64_t day) {
    diary_.Reported(index, AlarmTable[index].TimeSort, day);
  }
  bool Waiting(std::uint8_t index) const;
  // The dates of each record of ConfirmedTable(), in its slot.
  AlarmDateArray Dates() const;
  // The dates of each record of stored_table, in its slot there.
  AlarmDateArray StoredDates() const;
  void TakeAlarmDates(const AlarmDateArray& dates);
  // One more acknowledgement of r, by hand or by itself as the sequence ended.
  void CountAcknowledgement(TAlarmRecord& r) const;
  // ConfirmedTable() was written: it is the stored one, each record in its slot.
  void RememberStoredTable();

  // Alarm entry changes a stored record in place before "OK" confirms it.
  // What the record was is kept until "OK" stores it, "Löschen" deletes it or
  // the entry is left, so that nothing unconfirmed rings or is saved.
  void KeepConfirmed(std::uint8_t index);
  void Confirm(std::uint8_t index);
  // The table with every unconfirmed change left out; each record in its slot.
  AlarmTableArray ConfirmedTable() const;
  // Puts every changed record back as confirmed and sorts the table; false
  // when there was nothing to put back.
  bool PutBackUnconfirmed();

  AlarmTableArray AlarmTable{};
  AlarmTextArray AlarmTexts{};
  std::uint8_t AlarmCount = 0;
  std::uint8_t NextAlarm = 0;
  std::uint8_t RingingAlarm = 0;
  bool AlarmRinging = false;
  std::int32_t TonesLeft = 24;
  bool TonePhase = false;
  bool AutoAcknowledging = false;

  // The device minute (minutes since year 1) in which RingingAlarm started.
  std::int64_t ringing_start_minute = -1;
  // Alarms whose minute came while another one rang, or that ring late, in
  // the order they fell due.
  struct WaitingAlarm {
    std::uint8_t slot;
    std::int64_t day;
  };
  std::vector<WaitingAlarm> pending;
  bool ringing_notice_shown = false;
  // When the run before this one last saved, as read at start.
  std::optional<LastRun> last_run;
  // Whether the moment last written said alarm mode.
  bool recorded_alarm_mode = false;
  // The alarm table as last written, so that a count can be saved without
  // saving records that an editor is still changing; stored_slot[i] is where
  // the record now in slot i stood then (0 for none).
  AlarmTableArray stored_table{};
  AlarmSlotMoves stored_slot{};

 private:
  AlarmDiary diary_;
  std::array<std::optional<TAlarmRecord>, kAlarmSlots + 1> confirmed_{};
};

}  // namespace tempolaris
