// What the device's other windows ask of the device: writes of the records
// they edit, the machine-wide start entry and the recolouring of the LEDs.
#include "core/device.h"

namespace tempolaris {

bool Device::StoreParameterRecord() {
  const WriteResult result = ports_.settings.WriteParameterRecord(settings_.Params);
  ReportWriteFailure(result);
  return result.ok;
}

bool Device::StoreAlarmTexts() {
  const WriteResult result = ports_.settings.WriteAlarmTexts(alarms_.AlarmTexts);
  ReportWriteFailure(result);
  return result.ok;
}

// The counters go into the table as last stored, each to the record it belongs
// to, so a record that alarm entry is still changing is not saved with them.
bool Device::StoreAckCounters() {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const std::uint8_t slot = alarms_.stored_slot[i];
    if (slot != 0) {
      alarms_.stored_table[slot].HandAckCount = alarms_.AlarmTable[i].HandAckCount;
      alarms_.stored_table[slot].AutoAckCount = alarms_.AlarmTable[i].AutoAckCount;
    }
  }
  const WriteResult result =
      ports_.settings.WriteAlarmTable(alarms_.stored_table, alarms_.DatesOf(alarms_.stored_table));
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
  front_.RecolourModeLeds(settings_.Params.BkgColor);
}

}  // namespace tempolaris
