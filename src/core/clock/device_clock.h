// The device's clock: device time and its decoded parts, the instant the
// timer's whole seconds belong to, and what it remembers of the PC clock it
// follows. It stops at the time itself: what a tick shows or rings is the
// device's.
#pragma once

#include <cstdint>
#include <optional>

#include "core/text/civil_time.h"

namespace tempolaris {

constexpr std::uint8_t kNoHourSeen = 25;

class DeviceClock {
 public:
  // The parts CurYear .. CurMSec, or only their time of day.
  void TakeDecodedParts(const CivilTime& t);
  void TakeTimeOfDay(const CivilTime& t);
  void DecodeDeviceTime() { TakeDecodedParts(DecodeCivilTime(DeviceTime)); }
  // The device date, in days since year 1.
  std::int64_t Today() const { return DayOf(DeviceTime); }
  std::int32_t MinuteOfDay() const { return CurHour * 60 + CurMin; }

  DeviceTimeMs DeviceTime = 0;
  std::uint16_t CurYear = 2009, CurMonth = 1, CurDay = 1, CurHour = 0, CurMin = 0, CurSec = 0,
                CurMSec = 0;
  std::uint8_t LastHour = kNoHourSeen;
  bool ClockSetByHand = false;
  // When this run of the program started, by the PC clock.
  CivilTime StartTime;

  // Elapsed-clock instant that the device clock's last whole second belongs to.
  std::int64_t tick_anchor_ms = 0;
  // The instant DeviceTime stands for: the tick that last counted a second.
  // Behind tick_anchor_ms while the tick replays the seconds it missed.
  std::int64_t second_instant_ms = 0;
  // The instant the timer tick being handled stands for; sounds it starts
  // belong there. Unset outside timer handlers: a key sounds when pressed.
  std::optional<std::int64_t> tick_due_ms;
  // The PC's offset from UTC when the clock last took the PC time.
  std::int32_t pc_utc_offset_s = 0;
  bool pc_offset_known = false;
};

}  // namespace tempolaris
