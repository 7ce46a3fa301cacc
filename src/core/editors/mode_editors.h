// The mode in force and the two editors the cursor keys drive in it: where
// the cursor stands, which field it selects and the values being edited in
// clock setting and alarm entry. It stops at the edit: storing a finished
// alarm or clock is the device's.
#pragma once

#include <cstdint>
#include <string>

#include "core/alarms/alarm_book.h"
#include "core/device/device_records.h"
#include "core/editors/edit_fields.h"
#include "core/text/civil_time.h"

namespace tempolaris {

class ModeEditors {
 public:
  // --- The mode ---
  std::uint8_t Modus() const { return modus_; }
  std::uint8_t PrevModus() const { return prev_modus_; }
  // Counts mode entries, so a wait can tell whether a mode key came meanwhile.
  std::uint32_t ModeEntries() const { return mode_entries_; }
  // The mode of the first paint: none came before it.
  void StartIn(std::uint8_t mode);
  // A mode key (tag 1..4), or the window with tag 0, which keeps the mode:
  // the mode in force becomes the previous one and the entry is counted.
  void EnterMode(int tag);
  // An editor ends without a mode key: nothing is counted, and the previous
  // mode stays what it was.
  void ReturnToMode(std::uint8_t mode) { modus_ = mode; }

  // --- The cursor ---
  std::uint8_t CursorCol() const { return cursor_col_; }
  std::uint8_t CursorRow() const { return cursor_row_; }
  EditField SelectedField() const { return selected_field_; }
  // Since alarm entry began, a cursor key was pressed.
  bool CursorKeyUsed() const { return cursor_key_used_; }
  // The width of the cursor bar under the field the cursor stands on.
  int CursorWidth() const;
  void Deselect() { selected_field_ = EditField::None; }
  void ForgetCursorKeys() { cursor_key_used_ = false; }

  enum class CursorMove { None, Placed, NoChannel };
  // Left (-1) or right (+1): where the mode edits the cursor's row, the
  // cursor goes to the neighbouring field, never past either end; the field
  // under it is selected in any mode. Leaving the channel of alarm entry
  // needs a record with a channel under edit.
  CursorMove MoveCursor(int direction);
  // Up (+1) or down: false in a mode that edits nothing; else the key counts
  // as used and the field under the cursor is selected, to be stepped next.
  bool TakeStepKey();

  // --- Clock setting ---
  // Begins on the clock's parts; row 0 as it stood is kept to be shown again
  // when setting ends without the PC time.
  void BeginClockSetting(const CivilTime& clock_parts, const std::string& row0);
  const CivilTime& ClockValues() const { return clock_values_; }
  const std::string& SavedRow0() const { return saved_row0_; }
  // Steps the selected field. Days run to 31 in every month: the clock
  // refuses a date that does not exist.
  void StepClockField(int step);

  // --- Alarm entry ---
  // Begins on record index (0: none) with the cursor on the channel.
  void BeginAlarmEntry(std::uint8_t index);
  std::uint8_t EditIndex() const { return edit_index_; }
  bool EditsRecord() const { return edit_index_ >= 1 && edit_index_ <= kAlarmSlots; }
  void EditRecord(std::uint8_t index) { edit_index_ = index; }
  std::uint8_t EditChannel() const { return edit_channel_; }
  std::uint16_t EditHour() const { return edit_hour_; }
  std::uint16_t EditMinute() const { return edit_minute_; }
  std::int32_t EditTextIndex() const { return edit_text_index_; }
  // Row 1 shows record r: its time is what steps from here, and in alarm
  // entry (with_channel) its channel too.
  void ShowRecord(const TAlarmRecord& r, bool with_channel);
  // Row 1 shows no record, so there is no channel to move on from.
  void ShowNoRecord() { channel_shown_ = false; }
  bool HasChannel() const { return channel_shown_; }

  struct AlarmStep {
    enum Outcome { Stepped, NoField, ChannelZero, MinuteBelowStep } outcome;
    AlarmField field;
    int value;
  };
  // Steps the selected field of the record under edit: the minute by
  // minute_step, the text through text_count texts. Channel 0 cannot step
  // down, nor a minute below the step.
  AlarmStep StepAlarmField(int step, int minute_step, int text_count);
  // A fresh start forgets what was edited.
  void ForgetEdits();

  // "OK" finishes its work before it takes another press.
  bool TakeSetKey();
  void ReleaseSetKey() { set_key_busy_ = false; }

 private:
  void SelectFieldUnderCursor();

  std::uint8_t modus_ = 0;
  std::uint8_t prev_modus_ = 0;
  std::uint32_t mode_entries_ = 0;

  std::uint8_t cursor_col_ = 0;
  std::uint8_t cursor_row_ = 0;
  EditField selected_field_ = EditField::None;
  bool cursor_key_used_ = false;

  CivilTime clock_values_{};
  std::string saved_row0_;

  std::uint8_t edit_index_ = 1;
  std::uint8_t edit_channel_ = 0;
  bool channel_shown_ = false;
  std::uint16_t edit_hour_ = 0;
  std::uint16_t edit_minute_ = 0;
  std::int32_t edit_text_index_ = 0;

  bool set_key_busy_ = false;
};

}  // namespace tempolaris
