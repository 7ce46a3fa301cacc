// Entering, choosing, storing and deleting alarms on row 1 in alarm entry.
#include <string>

#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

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
constexpr int kChannelDigitColumn = 1;

const std::string kTimeTaken = "Zeit belegt";
const std::string kTextMissing = "Alarmart fehlt";
// Row texts are Windows-1252, where \xFC is one byte and one column; the error texts below are
// UTF-8. The literal is split because "c" would be read as part of the hex escape.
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
  // With increment 15, minute 45 goes up to 0, and so does 50, because 65 is past 59.
  if (step > 0) {
    return static_cast<std::uint16_t>(
        minute + increment > kMinutesPerHour - 1 ? 0 : minute + increment);
  }
  // A minute between 1 and increment - 1 must not get here: 3 with increment 5 gives -2, which
  // wraps to 65534 in the unsigned result. StepAlarmField refuses that case first.
  return static_cast<std::uint16_t>(minute == 0 ? kMinutesPerHour - increment : minute - increment);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Proposes a new alarm in the first free slot. The slot stays unset until StoreAlarm marks it, so
// an abandoned proposal leaves it free.
void Device::BeginAlarmEntry() {
  // FinishAlarmEntry reads this flag: "OK" with no cursor key used goes back to alarm mode and
  // stores nothing.
  editors_.CursorKeyUsed = false;
  editors_.CursorCol = 0;
  editors_.CursorRow = kRowOfAlarm;
  PlaceCursor(0, kCursorWidth1);
  front_.face.cursor.top = kCursorTopRow0 + kRowPitch;
  editors_.EditIndex = FirstFreeRecord();
  // With no free slot, the next alarm becomes the one under edit and no record is changed.
  if (editors_.EditIndex == 0) {
    editors_.EditIndex = alarms_.NextAlarm;
    return;
  }
  DecodePcTime();
  TAlarmRecord& r = alarms_.AlarmTable[editors_.EditIndex];
  // Kept because StepAlarmField overwrites the key at the first step; AbandonFreshEntry needs the
  // old one to mark the slot as empty again.
  editors_.entry_time_sort = r.TimeSort;
  r.Active = 1;
  r.Channel = 1;
  r.Hour = clock_.CurHour;
  // Goes to the next multiple of 5 that is strictly later: 12 gives 15, and 10 gives 15 too. 57
  // gives 60, which is over the limit, so the next line makes it 0.
  const int minute = (clock_.CurMin / kProposalStep + 1) * kProposalStep;
  r.Minute = static_cast<std::uint16_t>(minute > kLastProposedMinute ? 0 : minute);
  r.Reserve1 = 0;
  r.TextIndex = 0;
  r.Triggered = 0;
  r.IsSet = 0;
  r.Reserve2 = 0;
  r.Reserve3 = 0;
  r.HandAckCount = 0;
  r.AutoAckCount = 0;
  WriteRow1(editors_.EditIndex);
}

// Returns 0 when there is no free slot. The chosen table size limits the search: with Alarm_anz 8
// and slots 1 to 8 set, the result is 0 even if slot 9 is empty.
std::uint8_t Device::FirstFreeRecord() const {
  for (int i = 1; i <= settings_.Params.Alarm_anz && i <= kAlarmSlots; ++i) {
    if (alarms_.AlarmTable[i].IsSet == 0) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return 0;
}

// An entry left unstored must not sort in among the stored alarms, and the
// clock must not take the time decoded for the proposal.
void Device::LeaveAlarmEntry() {
  AbandonFreshEntry();
  clock_.DecodeDeviceTime();
}

void Device::AbandonFreshEntry() {
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    return;
  }
  TAlarmRecord& r = alarms_.AlarmTable[editors_.EditIndex];
  // An unset slot whose key lies within the day is an entry that was stepped but not stored, for
  // example 425 for 07:05. A key above kMinutesPerDay marks an empty slot, which needs no change.
  if (r.IsSet == 0 && r.TimeSort <= kMinutesPerDay) {
    // The key from before the entry is put back only if it was itself that of an empty slot;
    // otherwise the initial key is used.
    r.TimeSort =
        editors_.entry_time_sort > kMinutesPerDay ? editors_.entry_time_sort : kInitialTimeSort;
  }
}

// Alarm entry is over: what "OK" did not store neither rings nor is saved.
void Device::PutBackUnconfirmedAlarms() {
  // Putting records back can change which alarm is due next, so the search is repeated when there
  // was something to put back.
  if (alarms_.PutBackUnconfirmed()) {
    alarms_.NextAlarm = FindNextAlarm();
  }
}

void Device::MoveAlarmCursor(int direction) {
  // Moving right from column 0 takes the channel from the digit shown in row 1, so later steps
  // start from what the user sees.
  if (direction > 0 && editors_.CursorCol == 0) {
    const std::string& row = front_.face.lcd.row1;
    // Checked before the digit is read, since a shorter row has no column 1; channel 1 is assumed
    // then.
    if (row.size() < 2) {
      editors_.EditChannel = 1;
    } else if (IsDigit(row[kChannelDigitColumn])) {
      editors_.EditChannel = static_cast<std::uint8_t>(row[kChannelDigitColumn] - '0');
    } else {
      ports_.window.ShowError(kNoChannelError);
      return;
    }
  }
  const FieldPlace* target = NeighbourField(editors_.CursorCol, editors_.CursorRow, direction);
  // No neighbour in this direction: the cursor stays where it is.
  if (target == nullptr) {
    return;
  }
  editors_.CursorCol = static_cast<std::uint8_t>(target->first_column);
  // The channel's LED is lit only while the cursor stands at column 0.
  if (editors_.CursorCol == 0) {
    ChannelLedOn(editors_.EditChannel);
  } else {
    AllChannelLedsOff();
  }
  PlaceCursor(editors_.CursorCol, target->bar_width);
}

void Device::StepAlarmField(int step) {
  // EditIndex can be 0, and slot 0 holds no alarm.
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  // Must come before the first change to the record, so that PutBackUnconfirmedAlarms can restore
  // what was last confirmed if "OK" never follows.
  alarms_.KeepConfirmed(editors_.EditIndex);
  TAlarmRecord& r = alarms_.AlarmTable[editors_.EditIndex];
  switch (editors_.SelectedField) {
    case EditField::Channel:
      if (step < 0 && editors_.EditChannel == 0) {
        ports_.window.ShowError(kChannelZeroError);
        return;
      }
      editors_.EditChannel =
          static_cast<std::uint8_t>(StepAround(editors_.EditChannel, step, 1, kChannelCount));
      r.Channel = editors_.EditChannel;
      break;
    case EditField::Hour:
      editors_.EditHour =
          static_cast<std::uint16_t>(StepAround(editors_.EditHour, step, 0, kLastHourOfDay));
      r.Hour = editors_.EditHour;
      break;
    case EditField::Minute:
      // Refuses a step that would fall below 0, such as minute 3 with increment 5. Minute 0 is let
      // through because StepMinute takes it to the last step of the hour.
      if (step < 0 && editors_.EditMinute > 0 && editors_.EditMinute < settings_.Params.Min_Incr) {
        ports_.window.ShowError(kMinuteBelowStepError);
        return;
      }
      editors_.EditMinute = StepMinute(editors_.EditMinute, step, settings_.Params.Min_Incr);
      r.Minute = editors_.EditMinute;
      break;
    case EditField::Text:
      editors_.EditTextIndex =
          StepAround(editors_.EditTextIndex, step, 1, settings_.Params.Altxt_anz);
      r.TextIndex = static_cast<std::uint16_t>(editors_.EditTextIndex);
      break;
    default:
      break;
  }
  // The key comes from the edit copies, not from the record, so EditHour and EditMinute must match
  // the record even when only the channel or the text was stepped.
  r.TimeSort = editors_.EditHour * kMinutesPerHour + editors_.EditMinute;
  WriteRow1(editors_.EditIndex);
  ChannelLedOn(editors_.EditChannel);
}

// "OK" in alarm entry: store the alarm, refuse it, or go back to alarm mode.
void Device::FinishAlarmEntry() {
  AllChannelLedsOff();
  if (!editors_.CursorKeyUsed) {
    ReturnToAlarmMode();
    return;
  }
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  TAlarmRecord& r = alarms_.AlarmTable[editors_.EditIndex];
  // The entry stays open with its values, so the user can still choose a text and press "OK"
  // again.
  if (r.TextIndex == 0) {
    ShowRow1Message(kTextMissing);
    return;
  }
  // Nothing is stored for a time already taken. After the message, entry begins anew just as it
  // does after a stored alarm.
  if (AlarmTimeTaken(editors_.EditIndex)) {
    ShowRow1Message(kTimeTaken);
    if (!WaitUndisturbed(kMessageWaitMs)) {
      return;
    }
  } else if (!StoreAlarm(r)) {
    return;
  }
  editors_.Modus = kModeAlarmEntry;
  // Runs the mode key's own handler, so the next entry is set up the same way as by a key press.
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.TonePhase = true;
}

// Returns false when a mode key or a quit cut the wait short; the alarm is already saved then, and
// the caller only must not enter alarm entry again.
bool Device::StoreAlarm(TAlarmRecord& r) {
  // An alarm that is stored again after an edit counts its acknowledgements from zero.
  r.HandAckCount = 0;
  r.IsSet = 1;
  if (r.Channel > kChannelCount) {
    r.Channel = 1;
  }
  // Needs EditIndex while it still names this record. SortAlarmTable may move the record to
  // another slot, after which neither EditIndex nor r can be relied on to mean this alarm.
  alarms_.Confirm(editors_.EditIndex);
  SortAlarmTable();
  alarms_.AlarmCount = CountSetAlarms();
  BlankRow0Count();
  // Saved before the wait, during which other handlers run and may change the mode or end the
  // program.
  SaveAlarmTable();
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  // NextAlarm is a slot number, so it has to be found again after the sort.
  alarms_.NextAlarm = FindNextAlarm();
  if (!WaitUndisturbed(kStoredWaitMs)) {
    return false;
  }
  WriteRow1(alarms_.NextAlarm);
  return true;
}

// A mode key pressed while "OK" waits is the user's last word: the key does
// not take the device back into a mode the user has just left.
bool Device::WaitUndisturbed(std::uint16_t ms) {
  // WaitMs lets events through, so a mode key's handler can run inside it. Comparing the count
  // before and after shows this even if the user ends up in the same mode.
  const std::uint32_t entries_before = editors_.mode_entries;
  WaitMs(ms);
  return editors_.mode_entries == entries_before && !ports_.window.QuitRequested();
}

void Device::ReturnToAlarmMode() {
  front_.face.lcd.row1 = kBackRow;
  // If the wait was disturbed, the mode the user chose in the meantime stands and nothing below
  // may overwrite it.
  if (!WaitUndisturbed(kMessageWaitMs)) {
    return;
  }
  editors_.Modus = kModeAlarm;
  // Alarm entry ends here without a mode key, so its proposal's parts go too.
  clock_.DecodeDeviceTime();
  PutBackUnconfirmedAlarms();
  editors_.CursorKeyUsed = false;
  // No mode key handler runs on this path, so the LED, the shown mode and the pressed key are set
  // here by hand.
  front_.face.mode_leds[kModeAlarm] = front_.ModeLedOnColor;
  front_.face.mode = kModeAlarm;
  front_.face.pressed_mode_key = kModeAlarm;
  // Compares the current mode with the recorded one, so Modus must be set before it.
  RecordAlarmModeChange();
}

void Device::ShowRow1Message(const std::string& message) {
  // Keeps the channel mark and the time and writes the message from column 9 on. A shorter row is
  // kept whole.
  front_.face.lcd.row1 = front_.face.lcd.row1.substr(0, kRowBeforeText) + message;
  // The count changes even when the same message is shown twice and the row's text stays equal.
  ++front_.face.lcd.row1_messages;
}

void Device::Button_AlarmChooseClick() {
  if (editors_.Modus != kModeAlarmEntry) {
    return;
  }
  // Must run while EditIndex still names the abandoned entry, and before the count.
  AbandonFreshEntry();
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  alarms_.AlarmCount = CountSetAlarms();
  if (alarms_.AlarmCount > 0) {
    // Goes round the set alarms, which must occupy slots 1 to AlarmCount: with three alarms, slot
    // 3 is followed by slot 1.
    editors_.EditIndex = editors_.EditIndex + 1 > alarms_.AlarmCount ? 1 : editors_.EditIndex + 1;
    WriteRow1(editors_.EditIndex);
  } else {
    editors_.EditIndex = 1;
  }
}

void Device::Button_AlarmDeleteClick() {
  if (editors_.Modus != kModeAlarmEntry || alarms_.AlarmCount == 0) {
    return;
  }
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  // Deleting takes effect without "OK". Confirming the slot keeps a later PutBackUnconfirmedAlarms
  // from bringing the alarm back.
  alarms_.Confirm(editors_.EditIndex);
  TAlarmRecord& r = alarms_.AlarmTable[editors_.EditIndex];
  // The key must be changed before the sort below, which would otherwise still work with the
  // deleted alarm's time.
  r.TimeSort = kDeletedTimeSort;
  r.Active = 1;
  r.Channel = 1;
  r.Hour = 0;
  r.Minute = 0;
  r.TextIndex = 0;
  r.Triggered = 0;
  r.IsSet = 0;
  alarms_.AlarmCount = CountSetAlarms();
  BlankRow0Count();
  SortAlarmTable();
  alarms_.NextAlarm = FindNextAlarm();
  WriteRow1(alarms_.NextAlarm);
  // After the sort the old slot may hold another alarm, so editing continues on the alarm that row
  // 1 now shows.
  editors_.EditIndex = alarms_.NextAlarm;
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  // Comes last, so the file gets the table already sorted and without the deleted alarm.
  SaveAlarmTable();
}

}  // namespace tempolaris
