// The device's sounds: whether a sound device is open, which sounds the
// channels and the gong use, and the switches of the seconds tick, the hourly
// gong and the key click. It stops at the choice: the player makes the sound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

class DeviceSounds {
 public:
  bool SoundAvailable = false;
  // A longer sound plays: the seconds tick holds for a while.
  bool GongPlaying = false;
  bool SecondTickOn = false;
  bool SecondTickSaved = false;
  bool HourGongOn = false;
  // The key-click option in force: the sound of the windows' OK.
  bool ConfirmSoundOn = false;
  std::array<std::string, kAlarmSoundCount + 1> AlarmSoundNames;  // 1..8
  std::array<std::string, kGongCount + 1> GongSoundNames;         // 1..4
  // The instant of the sound handed to the player ahead of it, until that
  // instant has come or the sound was withdrawn.
  std::optional<std::int64_t> placed_ms;
};

}  // namespace tempolaris
