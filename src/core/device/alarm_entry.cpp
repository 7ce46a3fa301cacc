// Entering, choosing, storing and deleting alarms on row 1 in alarm entry.
#include <string>

#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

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

void Device::BeginAlarmEntry() {
  editors_.CursorKeyUsed = false;
  editors_.CursorCol = 0;
  editors_.CursorRow = kRowOfAlarm;
  PlaceCursor(0, kCursorWidth1);
  front_.face.cursor.top = kCursorTopRow0 + kRowPitch;
  editors_.EditIndex = alarms_.FirstFreeRecord();
  if (editors_.EditIndex == 0) {
    editors_.EditIndex = alarms_.NextAlarm();
    return;
  }
  DecodePcTime();
  const int minute = (clock_.CurMin() / kProposalStep + 1) * kProposalStep;
  alarms_.Propose(editors_.EditIndex, clock_.CurHour(),
                  static_cast<std::uint16_t>(minute > kLastProposedMinute ? 0 : minute));
  WriteRow1(editors_.EditIndex);
}

// An entry left unstored must not sort in among the stored alarms, and the
// clock must not take the time decoded for the proposal.
void Device::LeaveAlarmEntry() {
  alarms_.AbandonFresh(editors_.EditIndex);
  clock_.DecodeDeviceTime();
}

// Alarm entry is over: what "OK" did not store neither rings nor is saved.
void Device::PutBackUnconfirmedAlarms() {
  alarms_.PutBackUnconfirmed(Moment());
}

void Device::MoveAlarmCursor(int direction) {
  if (direction > 0 && editors_.CursorCol == 0) {
    const std::string& row = front_.face.lcd.row1;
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
  if (target == nullptr) {
    return;
  }
  editors_.CursorCol = static_cast<std::uint8_t>(target->first_column);
  if (editors_.CursorCol == 0) {
    front_.ChannelLedOn(editors_.EditChannel);
  } else {
    front_.AllChannelLedsOff();
  }
  PlaceCursor(editors_.CursorCol, target->bar_width);
}

void Device::StepAlarmField(int step) {
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  switch (editors_.SelectedField) {
    case EditField::Channel:
      if (step < 0 && editors_.EditChannel == 0) {
        ports_.window.ShowError(kChannelZeroError);
        return;
      }
      editors_.EditChannel =
          static_cast<std::uint8_t>(StepAround(editors_.EditChannel, step, 1, kChannelCount));
      alarms_.SetField(editors_.EditIndex, AlarmField::Channel, editors_.EditChannel);
      break;
    case EditField::Hour:
      editors_.EditHour =
          static_cast<std::uint16_t>(StepAround(editors_.EditHour, step, 0, kLastHourOfDay));
      alarms_.SetField(editors_.EditIndex, AlarmField::Hour, editors_.EditHour);
      break;
    case EditField::Minute:
      if (step < 0 && editors_.EditMinute > 0 &&
          editors_.EditMinute < settings_.Params().Min_Incr) {
        ports_.window.ShowError(kMinuteBelowStepError);
        return;
      }
      editors_.EditMinute = StepMinute(editors_.EditMinute, step, settings_.Params().Min_Incr);
      alarms_.SetField(editors_.EditIndex, AlarmField::Minute, editors_.EditMinute);
      break;
    case EditField::Text:
      editors_.EditTextIndex =
          StepAround(editors_.EditTextIndex, step, 1, settings_.Params().Altxt_anz);
      alarms_.SetField(editors_.EditIndex, AlarmField::Text, editors_.EditTextIndex);
      break;
    default:
      break;
  }
  WriteRow1(editors_.EditIndex);
  front_.ChannelLedOn(editors_.EditChannel);
}

// "OK" in alarm entry: store the alarm, refuse it, or go back to alarm mode.
void Device::FinishAlarmEntry() {
  front_.AllChannelLedsOff();
  if (!editors_.CursorKeyUsed) {
    ReturnToAlarmMode();
    return;
  }
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  if (alarms_.Record(editors_.EditIndex).TextIndex == 0) {
    ShowRow1Message(kTextMissing);
    return;
  }
  if (alarms_.AlarmTimeTaken(editors_.EditIndex)) {
    ShowRow1Message(kTimeTaken);
    if (!WaitUndisturbed(kMessageWaitMs)) {
      return;
    }
  } else if (!StoreAlarm()) {
    return;
  }
  editors_.Modus = kModeAlarmEntry;
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.RestartTonePhase();
}

bool Device::StoreAlarm() {
  alarms_.Store(editors_.EditIndex, Moment());
  BlankRow0Count();
  SaveAlarmTable();
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  if (!WaitUndisturbed(kStoredWaitMs)) {
    return false;
  }
  WriteRow1(alarms_.NextAlarm());
  return true;
}

// A mode key pressed while "OK" waits is the user's last word: the key does
// not take the device back into a mode the user has just left.
bool Device::WaitUndisturbed(std::uint16_t ms) {
  const std::uint32_t entries_before = editors_.mode_entries;
  WaitMs(ms);
  return editors_.mode_entries == entries_before && !ports_.window.QuitRequested();
}

void Device::ReturnToAlarmMode() {
  front_.face.lcd.row1 = kBackRow;
  if (!WaitUndisturbed(kMessageWaitMs)) {
    return;
  }
  editors_.Modus = kModeAlarm;
  // Alarm entry ends here without a mode key, so its proposal's parts go too.
  clock_.DecodeDeviceTime();
  PutBackUnconfirmedAlarms();
  editors_.CursorKeyUsed = false;
  front_.face.mode_leds[kModeAlarm] = front_.ModeLedOnColor;
  front_.face.mode = kModeAlarm;
  front_.face.pressed_mode_key = kModeAlarm;
  RecordAlarmModeChange();
}

void Device::ShowRow1Message(const std::string& message) {
  front_.face.lcd.row1 = front_.face.lcd.row1.substr(0, kRowBeforeText) + message;
  ++front_.face.lcd.row1_messages;
}

void Device::Button_AlarmChooseClick() {
  if (editors_.Modus != kModeAlarmEntry) {
    return;
  }
  alarms_.AbandonFresh(editors_.EditIndex);
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  if (alarms_.AlarmCount() > 0) {
    editors_.EditIndex = editors_.EditIndex + 1 > alarms_.AlarmCount() ? 1 : editors_.EditIndex + 1;
    WriteRow1(editors_.EditIndex);
  } else {
    editors_.EditIndex = 1;
  }
}

void Device::Button_AlarmDeleteClick() {
  if (editors_.Modus != kModeAlarmEntry || alarms_.AlarmCount() == 0) {
    return;
  }
  if (editors_.EditIndex < 1 || editors_.EditIndex > kAlarmSlots) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  alarms_.Delete(editors_.EditIndex, Moment());
  BlankRow0Count();
  WriteRow1(alarms_.NextAlarm());
  editors_.EditIndex = alarms_.NextAlarm();
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  SaveAlarmTable();
}

}  // namespace tempolaris
