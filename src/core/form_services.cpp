// What the device's other windows ask of the device: reads of its records,
// and the stores that take their edits, write them and, when the file
// refuses, leave the device as it was.
#include "core/device.h"

namespace tempolaris {

const TParameterRecord& Device::CurrentParams() const {
  return Params;
}

const AlarmTableArray& Device::CurrentAlarmTable() const {
  return AlarmTable;
}

const AlarmTextArray& Device::CurrentAlarmTexts() const {
  return AlarmTexts;
}

CivilTime Device::DeviceClock() const {
  return DecodeCivilTime(DeviceTime);
}

CivilTime Device::PcNow() {
  return ports_.clock.PcNow();
}

const CivilTime& Device::ProgramStart() const {
  return StartTime;
}

const std::string& Device::AlarmSoundName(int n) const {
  // at() checks the index. A negative n turns into a huge unsigned value and throws as well,
  // instead of reading outside the names.
  return AlarmSoundNames.at(static_cast<std::size_t>(n));
}

const std::string& Device::GongSoundName(int n) const {
  return GongSoundNames.at(static_cast<std::size_t>(n));
}

int Device::MainWindowLeft() const {
  return face_.window_left;
}

int Device::MainWindowTop() const {
  return face_.window_top;
}

const std::string& Device::VersionText() const {
  return face_.version_i;
}

bool Device::FormVisible(FormId id) const {
  return face_.form_visible[static_cast<int>(id)];
}

bool Device::ConfirmSoundEnabled() const {
  return ConfirmSoundOn;
}

void Device::EnableTimer(TimerId id) {
  TimerOf(id).Enable();
}

void Device::DisableTimer(TimerId id) {
  TimerOf(id).Disable();
}

void Device::HideForm(FormId id) {
  face_.form_visible[static_cast<int>(id)] = false;
}

void Device::HideMenuPanel() {
  face_.menu_panel_visible = false;
}

void Device::SetConfirmSoundEnabled(bool on) {
  ConfirmSoundOn = on;
}

void Device::ShowMessage(const std::string& utf8) {
  ports_.window.ShowError(utf8);
}

void Device::TakeRepairedParams(const TParameterRecord& repaired) {
  // Replaces the record in memory only; nothing is written to the settings here.
  Params = repaired;
}

// The edited record becomes current before the write, and the copy taken first is put back if the
// write fails. The caller gets false then, after the failure has been reported.
bool Device::StoreParameterRecord(const TParameterRecord& edited) {
  const TParameterRecord before = Params;
  Params = edited;
  const WriteResult result = ports_.settings.WriteParameterRecord(Params);
  ReportWriteFailure(result);
  if (!result.ok) {
    Params = before;
  }
  return result.ok;
}

bool Device::StoreStartParams(const TParameterRecord& edited) {
  const bool autostart_was_on = Params.Autostart != 0;
  const bool autostart_changed = edited.Autostart != Params.Autostart;
  // The autostart entry goes first because its failure can end the call with the parameters
  // untouched. If the record is refused afterwards, the entry is set back: going from off to on,
  // SetRunEntry(true) is followed by SetRunEntry(false).
  if (autostart_changed && !SetRunEntry(edited.Autostart != 0)) {
    return false;
  }
  if (!StoreParameterRecord(edited)) {
    if (autostart_changed) {
      SetRunEntry(autostart_was_on);
    }
    return false;
  }
  // Reached only when both stores succeeded, so the running device does not take on settings that
  // were refused.
  BringIntoLineWithStartParams();
  return true;
}

// Derives the running switches and colours from Params, overwriting whatever they held. Params
// must therefore already contain the new record when this is called.
void Device::BringIntoLineWithStartParams() {
  SecondTickOn = SecondTickSaved = Params.StartOpt3 != 0;
  HourGongOn = Params.Stundengong != 0;
  face_.pc_time_sync_checked = Params.StartOpt1 != 0;
  ApplyLcdColors();
  RecolourModeLeds();
}

bool Device::StoreAlarmTexts(const AlarmTextArray& edited) {
  // The same pattern as StoreParameterRecord: keep a copy, change, write, and put the copy back on
  // failure.
  const AlarmTextArray before = AlarmTexts;
  AlarmTexts = edited;
  const WriteResult result = ports_.settings.WriteAlarmTexts(AlarmTexts);
  ReportWriteFailure(result);
  if (!result.ok) {
    AlarmTexts = before;
  }
  return result.ok;
}

// The counters go into the table as last stored, each to the record it belongs
// to, so a record that alarm entry is still changing is not saved with them.
bool Device::StoreAckCounters(const AlarmTableArray& edited) {
  const AlarmTableArray before = AlarmTable;
  for (int i = 1; i <= kAlarmSlots; ++i) {
    // Only the two counters are taken from edited; its other fields are ignored.
    AlarmTable[i].HandAckCount = edited[i].HandAckCount;
    AlarmTable[i].AutoAckCount = edited[i].AutoAckCount;
    // The live and the stored table may hold the same alarm at different places. If
    // stored_slot_[3] is 5, the counters of AlarmTable[3] go to stored_table_[5]. Zero means no
    // stored counterpart, and the counters then change in memory only.
    const std::uint8_t slot = stored_slot_[i];
    if (slot != 0) {
      stored_table_[slot].HandAckCount = AlarmTable[i].HandAckCount;
      stored_table_[slot].AutoAckCount = AlarmTable[i].AutoAckCount;
    }
  }
  const WriteResult result = ports_.settings.WriteAlarmTable(stored_table_, DatesOf(stored_table_));
  ReportWriteFailure(result);
  if (!result.ok) {
    for (int i = 1; i <= kAlarmSlots; ++i) {
      AlarmTable[i].HandAckCount = before[i].HandAckCount;
      AlarmTable[i].AutoAckCount = before[i].AutoAckCount;
    }
  }
  return result.ok;
}

bool Device::SetRunEntry(bool enable) {
  const RunEntryResult result = ports_.autostart.SetRunEntry(AutostartEntryName, enable);
  if (!result.opened) {
    // A result that was not opened counts as success and is not reported, so StoreStartParams goes
    // on to store the record.
    return true;
  }
  ReportWriteFailure(result.write);
  return result.write.ok;
}

void Device::RecolourModeLeds() {
  ChooseModeLedColors();
  for (int mode = 1; mode <= kModeCount; ++mode) {
    Color& led = face_.mode_leds[mode];
    // Whether an LED is lit is read from its present colour, so both on-colours must be tested:
    // one lit in green stays lit when the scheme turns blue. A further on-colour has to be added
    // here, or its lit LEDs would be painted as off.
    const bool lit = led == kModeLedOnColorGreen || led == kModeLedOnColorBlue;
    led = lit ? ModeLedOnColor : ModeLedOffColor;
  }
}

}  // namespace tempolaris
