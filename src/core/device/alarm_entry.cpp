// Entering, choosing, storing and deleting alarms on row 1 in alarm entry.
#include <string>

#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

constexpr int kProposalStep = 5;
constexpr int kLastProposedMinute = 55;
constexpr std::uint16_t kMessageWaitMs = 1000;
constexpr std::uint16_t kStoredWaitMs = 1000;

const std::string kTimeTaken = "Zeit belegt";
const std::string kTextMissing = "Alarmart fehlt";
const std::string kBackRow =
    "      zur\xFC"
    "ck            ";

const char kNoRecordError[] =
    "Es ist kein Alarm in Bearbeitung. Mit \xE2\x80\x9E"
    "Alarmeingabe\xE2\x80\x9C beginnen Sie einen neuen, mit \xE2\x80\x9E"
    "Auswahl\xE2\x80\x9C w\xC3\xA4hlen Sie einen gespeicherten Alarm.";
const char kMinuteBelowStepError[] =
    "Die Minute liegt unter der eingestellten Schrittweite und kann nicht weiter "
    "zur\xC3\xBC"
    "ckgestellt werden. Stellen Sie sie mit der Aufw\xC3\xA4rtstaste ein.";
const char kChannelZeroError[] =
    "Kanal 0 gibt es nicht. Stellen Sie den Kanal mit der Aufw\xC3\xA4rtstaste ein.";

}  // namespace

void Device::BeginAlarmEntry() {
  editors_.BeginAlarmEntry(alarms_.FirstFreeRecord());
  front_.PlaceCursor(editors_.CursorCol(), editors_.CursorWidth());
  front_.PlaceCursorOnRow(editors_.CursorRow());
  if (editors_.EditIndex() == 0) {
    editors_.EditRecord(alarms_.NextAlarm());
    return;
  }
  DecodePcTime();
  const int minute = (clock_.CurMin() / kProposalStep + 1) * kProposalStep;
  alarms_.Propose(editors_.EditIndex(), clock_.CurHour(),
                  static_cast<std::uint16_t>(minute > kLastProposedMinute ? 0 : minute));
  WriteRow1(editors_.EditIndex());
}

// An entry left unstored must not sort in among the stored alarms, and the
// clock must not take the time decoded for the proposal.
void Device::LeaveAlarmEntry() {
  alarms_.AbandonFresh(editors_.EditIndex());
  clock_.DecodeDeviceTime();
}

// Alarm entry is over: what "OK" did not store neither rings nor is saved.
void Device::PutBackUnconfirmedAlarms() {
  alarms_.PutBackUnconfirmed(Moment());
}

void Device::StepAlarmField(int step) {
  if (!editors_.EditsRecord()) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  const ModeEditors::AlarmStep stepped =
      editors_.StepAlarmField(step, settings_.Params().Min_Incr, settings_.Params().Altxt_anz);
  switch (stepped.outcome) {
    case ModeEditors::AlarmStep::ChannelZero:
      ports_.window.ShowError(kChannelZeroError);
      return;
    case ModeEditors::AlarmStep::MinuteBelowStep:
      ports_.window.ShowError(kMinuteBelowStepError);
      return;
    case ModeEditors::AlarmStep::Stepped:
      alarms_.SetField(editors_.EditIndex(), stepped.field, stepped.value);
      break;
    case ModeEditors::AlarmStep::NoField:
      break;
  }
  WriteRow1(editors_.EditIndex());
  front_.ChannelLedOn(editors_.EditChannel());
}

// "OK" in alarm entry: store the alarm, refuse it, or go back to alarm mode.
void Device::FinishAlarmEntry() {
  front_.AllChannelLedsOff();
  if (!editors_.CursorKeyUsed()) {
    ReturnToAlarmMode();
    return;
  }
  if (!editors_.EditsRecord()) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  if (alarms_.Record(editors_.EditIndex()).TextIndex == 0) {
    ShowRow1Message(kTextMissing);
    return;
  }
  if (alarms_.AlarmTimeTaken(editors_.EditIndex())) {
    ShowRow1Message(kTimeTaken);
    if (!WaitUndisturbed(kMessageWaitMs)) {
      return;
    }
  } else if (!StoreAlarm()) {
    return;
  }
  editors_.ReturnToMode(kModeAlarmEntry);
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.RestartTonePhase();
}

bool Device::StoreAlarm() {
  alarms_.Store(editors_.EditIndex(), Moment());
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
  const std::uint32_t entries_before = editors_.ModeEntries();
  WaitMs(ms);
  return editors_.ModeEntries() == entries_before && !ports_.window.QuitRequested();
}

void Device::ReturnToAlarmMode() {
  front_.ShowRow1(kBackRow);
  editors_.ShowNoRecord();
  if (!WaitUndisturbed(kMessageWaitMs)) {
    return;
  }
  editors_.ReturnToMode(kModeAlarm);
  // Alarm entry ends here without a mode key, so its proposal's parts go too.
  clock_.DecodeDeviceTime();
  PutBackUnconfirmedAlarms();
  editors_.ForgetCursorKeys();
  front_.LightModeLed(kModeAlarm);
  front_.PressModeKey(kModeAlarm);
  RecordAlarmModeChange();
}

void Device::ShowRow1Message(const std::string& message) {
  front_.ShowRow1Message(message);
}

void Device::Button_AlarmChooseClick() {
  if (editors_.Modus() != kModeAlarmEntry) {
    return;
  }
  alarms_.AbandonFresh(editors_.EditIndex());
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  if (alarms_.AlarmCount() > 0) {
    const int next = editors_.EditIndex() + 1;
    editors_.EditRecord(static_cast<std::uint8_t>(next > alarms_.AlarmCount() ? 1 : next));
    WriteRow1(editors_.EditIndex());
  } else {
    editors_.EditRecord(1);
  }
}

void Device::Button_AlarmDeleteClick() {
  if (editors_.Modus() != kModeAlarmEntry || alarms_.AlarmCount() == 0) {
    return;
  }
  if (!editors_.EditsRecord()) {
    ports_.window.ShowError(kNoRecordError);
    return;
  }
  alarms_.Delete(editors_.EditIndex(), Moment());
  BlankRow0Count();
  WriteRow1(alarms_.NextAlarm());
  editors_.EditRecord(alarms_.NextAlarm());
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  SaveAlarmTable();
}

}  // namespace tempolaris
