// What the device tells the alarm journal at the end points of a ringing and
// when it books an alarm as missed. Each end point makes one call; what an
// entry holds and where it goes is the journal's.
#include <algorithm>

#include "core/device/device.h"

namespace tempolaris {
void Device::JournalRingingStarted(std::uint8_t index, std::int64_t day) {
  const TAlarmRecord& r = alarms_.Record(index);
  DeviceTimeMs pc_now = 0;
  std::optional<DeviceTimeMs> started_pc;
  if (EncodeCivilTime(ports_.clock.PcNow(), pc_now)) {
    started_pc = pc_now;
  }
  const std::int64_t due_minute = day * kMinutesPerDay + r.TimeSort;
  journal_.RingingStarted(
      RingingStart{index, r.TimeSort, alarms_.TextOf(r), day, clock_.DeviceTime(), started_pc,
                   std::max<std::int64_t>(0, clock_.DeviceTime() / kMsPerMinute - due_minute)});
}

void Device::JournalRingingEnded(AlarmEnd how) {
  journal_.RingingEnded(how, clock_.DeviceTime());
}

void Device::JournalMissed(std::uint8_t slot, std::int64_t day, MissReason reason) {
  const TAlarmRecord& r = alarms_.Record(slot);
  journal_.Missed(
      MissedAlarm{slot, r.TimeSort, alarms_.TextOf(r), day, reason, clock_.DeviceTime()});
}

// The key, Space and the notice all acknowledge through the key's handler;
// the journal tells them apart.
void Device::AcknowledgeBy(AlarmEnd how) {
  hand_acknowledgement_ = how;
  BitBtn_QuittierungClick();
  hand_acknowledgement_ = AlarmEnd::HandKey;
}

}  // namespace tempolaris
