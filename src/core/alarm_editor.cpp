// Entering, choosing, storing and deleting alarms on row 1 in alarm entry.
#include <string>

#include "core/device.h"
#include "core/edit_fields.h"
#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

constexpr int kLastHourOfDay = 23;
constexpr int kMinutesPerHour = 60;
constexpr int kProposalStep = 5;
constexpr int kLastProposedMinute = 55;
// The mark, a blank, the time and a blank: a message stands where the text would.
constexpr std::size_t kRowBeforeText = 9;
constexpr std::uint16_t kMessageWaitMs = 1000;
constexpr std::uint16_t kStoredWaitMs = 1000;
// Row 1 shows the channel as its second character; MoveAlarmCursor reads it back from there.
constexpr int kChannelDigitColumn = 1;

const std::string kTimeTaken = "Zeit belegt";
const std::string kTextMissing = "Alarmart fehlt";
const std::string kBackRow =
    "      zur\xFC"
    "ck            ";

const char kNoRecordError[] =
    "Es ist kein Alarm in Bearbeitung. Mit \xE2\x80\x9E"
    "Alarmeingabe\xE2\x80\x9C beginnen Sie einen neuen, mit \xE2\x80\x9E"
    "Auswahl\xE2\x80\x9C w\xC3\xA4hlen Sie einen gespeicherten Alarm.";
const char kNoChannelError[] =
    "In Zeile 2 steht kein Alarm mit Kanal, daher kann der Cursor nicht weiter.";
const char kMinuteBelowStepError[] =
    "Die Minute liegt unter der eingestellten Schrittweite und kann nicht weiter "
    "zur\xC3\xBC"
    "ckgestellt werden. Stellen Sie sie mit der Aufw\xC3\xA4rtstaste ein.";
const char kChannelZeroError[] =
    "Kanal 0 gibt es nicht. Stellen Sie den Kanal mit der Aufw\xC3\xA4rtstaste ein.";

// Up past the hour starts at 0; down from 0 goes to the last step of the hour.
std::uint16_t StepMinute(int minute, int step, int increment) {
  // With an increment of 5, 55 goes up to 0 and 0 goes down to 55. A minute between 0 and the
  // increment must not be stepped down, since the result would be negative; StepAlarmField refuses
  // that first.
  if (step > 0) {
    return static_cast<std::uint16_t>(
        minute + increment > kMinutesPerHour - 1 ? 0 : minute + increment);
  }
  return static_cast<std::uint16_t>(minute == 0 ? kMinutesPerHour - increment : minute - increment);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Puts the cursor on the channel and proposes a new alarm in the first free record. CursorKeyUsed
// starts false, which FinishAlarmEntry takes as "nothing entered".
void Device::BeginAlarmEntry() {
  CursorKeyUsed = false;
  CursorCol = 0;
  CursorRow = kRowOfAlarm;
  PlaceCursor(0, kCursorWidth1);
  face_.cursor.top = kCursorTopRow0 + kRowPitch;
  EditIndex = FirstFreeRecord();
  // With no record free, the next alarm becomes the one under edit and no proposal overwrites it.
  if (EditIndex == 0) {
    EditIndex = NextAlarm;
    return;
  }
  DecodePcTime();
  TAlarmRecord& r = AlarmTable[EditIndex];
  // Kept before any key changes it, so that AbandonFreshEntry can put the old sort key back.
  entry_time_sort_ = r.TimeSort;
  r.Active = 1;
  r.Channel = 1;
  r.Hour = CurHour;
  // The next multiple of five after the current minute: 32 gives (6 + 1) * 5 = 35, and 35 itself
  // gives 40.
  const int minute = (CurMin / kProposalStep + 1) * kProposalStep;
  r.Minute = static_cast<std::uint16_t>(minute > kLastProposedMinute ? 0 : minute);
  r.Reserve1 = 0;
  r.TextIndex = 0;
  r.Triggered = 0;
  // The proposal still counts as free: only StoreAlarm sets this flag.
  r.IsSet = 0;
  r.Reserve2 = 0;
  r.Reserve3 = 0;
  r.HandAckCount = 0;
  r.AutoAckCount = 0;
  WriteRow1(EditIndex);
}

// Returns the lowest unset slot, or 0 when none is left. The configured number of alarms is
// limited to the size of the table.
std::uint8_t Device::FirstFreeRecord() const {
  for (int i = 1; i <= Params.Alarm_anz && i <= kAlarmSlots; ++i) {
    if (AlarmTable[i].IsSet == 0) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return 0;
}

// An entry left unstored must not sort in among the stored alarms, and the
// clock must not take the time decoded for the proposal.
void Device::LeaveAlarmEntry() {
  AbandonFreshEntry();
  DecodeDeviceTime();
}

void Device::AbandonFreshEntry() {
  if (EditIndex < 1 || EditIndex > kAlarmSlots) {
    return;
  }
  TAlarmRecord& r = AlarmTable[EditIndex];
  // StepAlarmField gives even an unstored record a sort key within the day. Such a record gets
  // back its key from before the entry, or the initial one if that was itself a time of day.
  // Stored alarms are left alone.
  if (r.IsSet == 0 && r.TimeSort <= kMinutesPerDay) {
    r.TimeSort = entry_time_sort_ > kMinutesPerDay ? entry_time_sort_ : kInitialTimeSort;
  }
}

void Device::MoveAlarmCursor(int direction) {
  // Leaving the channel field to the right takes the channel from the row as shown, so the LED and
  // later steps start from what the user sees. A row too short to hold a digit counts as channel
  // 1.
  if (direction > 0 && CursorCol == 0) {
    const std::string& row = face_.lcd.row1;
    if (row.size() < 2) {
      EditChannel = 1;
    } else if (IsDigit(row[kChannelDigitColumn])) {
      EditChannel = static_cast<std::uint8_t>(row[kChannelDigitColumn] - '0');
    } else {
      ports_.window.ShowError(kNoChannelError);
      return;
    }
  }
  const FieldPlace* target = NeighbourField(CursorCol, CursorRow, direction);
  if (target == nullptr) {
    return;
  }
  CursorCol = static_cast<std::uint8_t>(target->first_column);
  // The channel's LED is lit by a cursor move only while the cursor stands on the channel field.
  if (CursorCol == 0) {
    ChannelLedOn(EditChannel);
  } else {
    AllChannelLedsOff();
  }
  PlaceCursor(CursorCol, target->bar_width);
}

// Steps the selected field of the record under edit, in the table itself. The change is not saved
// here; that waits for StoreAlarm.
void Device::StepAlarmField(int step) {
  if (EditIndex < 1 || EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  TAlarmRecord& r = AlarmTable[EditIndex];
  switch (SelectedField) {
    case EditField::Channel:
      if (step < 0 && EditChannel == 0) {
        ports_.window.ShowError(kChannelZeroError);
        return;
      }
      EditChannel = static_cast<std::uint8_t>(StepAround(EditChannel, step, 1, kChannelCount));
      r.Channel = EditChannel;
      break;
    case EditField::Hour:
      EditHour = static_cast<std::uint16_t>(StepAround(EditHour, step, 0, kLastHourOfDay));
      r.Hour = EditHour;
      break;
    case EditField::Minute:
      if (step < 0 && EditMinute > 0 && EditMinute < Params.Min_Incr) {
        ports_.window.ShowError(kMinuteBelowStepError);
        return;
      }
      EditMinute = StepMinute(EditMinute, step, Params.Min_Incr);
      r.Minute = EditMinute;
      break;
    case EditField::Text:
      EditTextIndex = StepAround(EditTextIndex, step, 1, Params.Altxt_anz);
      r.TextIndex = static_cast<std::uint16_t>(EditTextIndex);
      break;
    default:
      break;
  }
  // The sort key is the minute of the day, renewed whichever field was stepped: 07:35 gives 7 * 60
  // + 35 = 455.
  r.TimeSort = EditHour * kMinutesPerHour + EditMinute;
  WriteRow1(EditIndex);
  ChannelLedOn(EditChannel);
}

// "OK" in alarm entry: store the alarm, refuse it, or go back to alarm mode.
void Device::FinishAlarmEntry() {
  AllChannelLedsOff();
  if (!CursorKeyUsed) {
    ReturnToAlarmMode();
    return;
  }
  if (EditIndex < 1 || EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  TAlarmRecord& r = AlarmTable[EditIndex];
  // Returns without leaving the entry, so the record keeps its values and the user can still
  // choose a text.
  if (r.TextIndex == 0) {
    ShowRow1Message(kTextMissing);
    return;
  }
  // A taken time is not stored; after the message the entry starts afresh below. If a mode key or
  // a quit request came during either wait, the method returns and leaves the mode as it is.
  if (AlarmTimeTaken(EditIndex)) {
    ShowRow1Message(kTimeTaken);
    if (!WaitUndisturbed(kMessageWaitMs)) {
      return;
    }
  } else if (!StoreAlarm(r)) {
    return;
  }
  Modus = kModeAlarmEntry;
  SpeedButton_Uhr_ModusClick(kReenterMode);
  TonePhase = true;
}

// Returns false if the wait at the end was disturbed; the alarm is stored and saved by then all
// the same.
bool Device::StoreAlarm(TAlarmRecord& r) {
  r.HandAckCount = 0;
  r.IsSet = 1;
  if (r.Channel > kChannelCount) {
    r.Channel = 1;
  }
  // r refers to a slot, not to an alarm: after the sort another alarm may stand there, so its
  // fields are set before and not touched after.
  SortAlarmTable();
  AlarmCount = CountSetAlarms();
  BlankRow0Count();
  SaveAlarmTable();
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  NextAlarm = FindNextAlarm();
  if (!WaitUndisturbed(kStoredWaitMs)) {
    return false;
  }
  WriteRow1(NextAlarm);
  return true;
}

// A mode key pressed while "OK" waits is the user's last word: the key does
// not take the device back into a mode the user has just left.
bool Device::WaitUndisturbed(std::uint16_t ms) {
  // Compares the count of mode entries, not Modus, so that a key for the mode already set is
  // noticed too.
  const std::uint32_t entries_before = mode_entries_;
  WaitMs(ms);
  return mode_entries_ == entries_before && !ports_.window.QuitRequested();
}

void Device::ReturnToAlarmMode() {
  face_.lcd.row1 = kBackRow;
  // Nothing but the row has changed up to here, so a mode key pressed during the wait keeps its
  // effect.
  if (!WaitUndisturbed(kMessageWaitMs)) {
    return;
  }
  Modus = kModeAlarm;
  // Alarm entry ends here without a mode key, so its proposal's parts go too.
  DecodeDeviceTime();
  CursorKeyUsed = false;
  face_.mode_leds[kModeAlarm] = ModeLedOnColor;
  face_.pressed_mode_key = kModeAlarm;
  RecordAlarmModeChange();
}

void Device::ShowRow1Message(const std::string& message) {
  // Keeps the first nine characters, mark and time, and replaces the rest; a shorter row is kept
  // whole.
  face_.lcd.row1 = face_.lcd.row1.substr(0, kRowBeforeText) + message;
}

void Device::Button_AlarmChooseClick() {
  if (Modus != kModeAlarmEntry) {
    return;
  }
  // Must run before EditIndex moves on, since it works on the record under edit.
  AbandonFreshEntry();
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  AlarmCount = CountSetAlarms();
  if (AlarmCount > 0) {
    // Steps through slots 1 to AlarmCount and wraps: with three alarms, 3 is followed by 1. This
    // relies on the set alarms standing first in the table.
    EditIndex = EditIndex + 1 > AlarmCount ? 1 : EditIndex + 1;
    WriteRow1(EditIndex);
  } else {
    EditIndex = 1;
  }
}

void Device::Button_AlarmDeleteClick() {
  if (Modus != kModeAlarmEntry || AlarmCount == 0) {
    return;
  }
  if (EditIndex < 1 || EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  TAlarmRecord& r = AlarmTable[EditIndex];
  // The record is emptied and unset before the count and the sort, which both have to see it as
  // deleted.
  r.TimeSort = kDeletedTimeSort;
  r.Active = 1;
  r.Channel = 1;
  r.Hour = 0;
  r.Minute = 0;
  r.TextIndex = 0;
  r.Triggered = 0;
  r.IsSet = 0;
  AlarmCount = CountSetAlarms();
  BlankRow0Count();
  SortAlarmTable();
  // Searched after the sort, because slot numbers from before it may now mean other alarms.
  NextAlarm = FindNextAlarm();
  WriteRow1(NextAlarm);
  // The edit follows the row, so the next key acts on the alarm now shown.
  EditIndex = NextAlarm;
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  SaveAlarmTable();
}

}  // namespace tempolaris
