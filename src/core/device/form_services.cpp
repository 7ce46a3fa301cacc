// What the device's other windows ask of the device: reads of its records,
// and the stores that take their edits, write them and, when the file
// refuses, leave the device as it was.
#include "core/device/device.h"

namespace tempolaris {
const TParameterRecord& Device::CurrentParams() const {
  return settings_.Params();
}

const AlarmTableArray& Device::CurrentAlarmTable() const {
  return alarms_.AlarmTable();
}

const AlarmTextArray& Device::CurrentAlarmTexts() const {
  return alarms_.AlarmTexts();
}

CivilTime Device::DeviceNow() const {
  return DecodeCivilTime(clock_.DeviceTime());
}

CivilTime Device::PcNow() {
  return ports_.clock.PcNow();
}

const CivilTime& Device::ProgramStart() const {
  return clock_.StartTime();
}

const std::string& Device::AlarmSoundName(int n) const {
  return sounds_.AlarmSoundName(n);
}

const std::string& Device::GongSoundName(int n) const {
  return sounds_.GongSoundName(n);
}

int Device::MainWindowLeft() const {
  return front_.Face().window_left;
}

int Device::MainWindowTop() const {
  return front_.Face().window_top;
}

const std::string& Device::VersionText() const {
  return front_.Face().version_i;
}

bool Device::FormVisible(FormId id) const {
  return front_.Face().form_visible[static_cast<int>(id)];
}

void Device::StartOwnTimer(FormId id) {
  if (DeviceTimer* timer = OwnTimerOf(id)) {
    timer->Enable();
  }
}

void Device::StopOwnTimer(FormId id) {
  if (DeviceTimer* timer = OwnTimerOf(id)) {
    timer->Disable();
  }
}

void Device::PlayConfirmSound() {
  if (sounds_.ConfirmSoundOn() && SoundReady()) {
    StartSecondsTickHold();
    PlaySoundCuttingOff(kConfirmSound);
  }
}

void Device::PlayConfirmSoundIgnoringOption() {
  if (SoundReady()) {
    PlaySoundCuttingOff(kConfirmSound);
  }
}

void Device::HideForm(FormId id) {
  front_.MutableFace().form_visible[static_cast<int>(id)] = false;
}

void Device::HideMenuPanel() {
  front_.MutableFace().menu_panel_visible = false;
}

void Device::SetConfirmSoundEnabled(bool on) {
  sounds_.SetConfirmSoundOn(on);
}

void Device::ShowMessage(const std::string& utf8) {
  ports_.window.ShowError(utf8);
}

void Device::TakeRepairedParams(const TParameterRecord& repaired) {
  settings_.Take(repaired);
}

bool Device::StoreParameterRecord(const TParameterRecord& edited) {
  // The device runs on the edited record while the file is written, and on
  // the old one again if the file refuses it.
  const TParameterRecord before = settings_.Params();
  settings_.Take(edited);
  const WriteResult result = ports_.settings.WriteParameterRecord(settings_.Params());
  if (!result.ok) {
    settings_.Take(before);
  }
  ReportWriteFailure(result);
  return result.ok;
}

bool Device::StoreStartParams(const TParameterRecord& edited) {
  const bool autostart_was_on = settings_.Params().Autostart != 0;
  const bool autostart_changed = edited.Autostart != settings_.Params().Autostart;
  if (autostart_changed && !SetRunEntry(edited.Autostart != 0)) {
    return false;
  }
  if (!StoreParameterRecord(edited)) {
    if (autostart_changed) {
      SetRunEntry(autostart_was_on);
    }
    return false;
  }
  BringIntoLineWithStartParams();
  return true;
}

void Device::BringIntoLineWithStartParams() {
  sounds_.TakeStartOptions(settings_.Params());
  if (!sounds_.SecondTickOn()) {
    WithdrawPlacedSound();
  }
  FollowPcSetting(settings_.Params().StartOpt1 != 0);
  ApplyLcdColors();
  RecolourModeLeds();
}

bool Device::StoreAlarmTexts(const AlarmTextArray& edited) {
  const AlarmTextArray before = alarms_.TakeTexts(edited);
  const WriteResult result = ports_.settings.WriteAlarmTexts(alarms_.AlarmTexts());
  if (!result.ok) {
    alarms_.TakeTexts(before);
  }
  ReportWriteFailure(result);
  return result.ok;
}

// The counters go into the table as last stored, each to the record it belongs
// to, so a record that alarm entry is still changing is not saved with them.
// A refused write takes them back from both tables, or the next save of a
// single record would write them after all.
bool Device::StoreAckCounters(const AlarmTableArray& edited) {
  const AlarmBook::CountersUndo undo = alarms_.TakeAckCounters(edited);
  const WriteResult result =
      ports_.settings.WriteAlarmTable(alarms_.StoredTable(), alarms_.StoredDates());
  ReportWriteFailure(result);
  if (!result.ok) {
    alarms_.PutBack(undo);
  }
  return result.ok;
}

bool Device::SetRunEntry(bool enable) {
  const RunEntryResult result =
      ports_.autostart.SetRunEntry(settings_.AutostartEntryName(), enable);
  if (!result.opened) {
    return true;
  }
  ReportWriteFailure(result.write);
  return result.write.ok;
}

void Device::RecolourModeLeds() {
  front_.RecolourModeLeds(settings_.Params().BkgColor);
}

AlarmJournal& Device::Journal() {
  journal_.Load(clock_.Today());
  return journal_;
}

}  // namespace tempolaris
