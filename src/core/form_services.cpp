// What the device's other windows ask of the device: writes of the records
// they edit, the machine-wide start entry and the recolouring of the LEDs.
#include "core/device.h"

namespace tempolaris {

bool Device::StoreParameterRecord() {
  const WriteResult result = ports_.settings.WriteParameterRecord(Params);
  ReportWriteFailure(result);
  return result.ok;
}

bool Device::StoreAlarmTexts() {
  const WriteResult result = ports_.settings.WriteAlarmTexts(AlarmTexts);
  ReportWriteFailure(result);
  return result.ok;
}

// The counters go into the table as last stored, each to the record it belongs
// to, so a record that alarm entry is still changing is not saved with them.
bool Device::StoreAckCounters() {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const std::uint8_t slot = stored_slot_[i];
    if (slot != 0) {
      stored_table_[slot].HandAckCount = AlarmTable[i].HandAckCount;
      stored_table_[slot].AutoAckCount = AlarmTable[i].AutoAckCount;
    }
  }
  const WriteResult result = ports_.settings.WriteAlarmTable(stored_table_, DatesOf(stored_table_));
  ReportWriteFailure(result);
  return result.ok;
}

bool Device::SetRunEntry(const std::string& name, bool enable) {
  const RunEntryResult result = ports_.autostart.SetRunEntry(name, enable);
  if (!result.opened) {
    return true;
  }
  ReportWriteFailure(result.write);
  return result.write.ok;
}

void Device::RecolourModeLeds() {
  ChooseModeLedColors();
  for (int mode = 1; mode <= kModeCount; ++mode) {
    Color& led = face_.mode_leds[mode];
    const bool lit = led == kModeLedOnColorGreen || led == kModeLedOnColorBlue;
    led = lit ? ModeLedOnColor : ModeLedOffColor;
  }
}

}  // namespace tempolaris
