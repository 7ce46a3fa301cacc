// The device's sounds: whether a sound device is open, which built-in sound
// a channel and the gong use, the switches of the seconds tick, the hourly
// gong and the key click, the hold that lets a longer sound be heard alone,
// and the one sound handed to the player ahead of its instant. It stops at
// the choice: the device asks the port and the player makes the sound.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/device/device_records.h"

namespace tempolaris {

class DeviceSounds {
 public:
  // --- The sound device and the built-in sounds ---
  // What the port last said of the sound device.
  bool SoundAvailable() const { return sound_available_; }
  void SetSoundAvailable(bool available) { sound_available_ = available; }
  // Names the built-in sounds: alarm sounds 1..8, gongs 1..4.
  void NameBuiltInSounds();
  // n beyond the table throws.
  const std::string& AlarmSoundName(int n) const;
  const std::string& GongSoundName(int n) const;
  // The sound the parameters give a channel 1..4; a channel beyond them is
  // the last, a sound beyond the table the channel's own.
  const std::string& ChannelSound(const TParameterRecord& params, int channel) const;
  // A gong beyond the table plays the first.
  const std::string& HourGong(const TParameterRecord& params) const;

  // --- The options ---
  // The seconds tick and the hour gong as a start record has them; the
  // tick's choice is saved too.
  void TakeStartOptions(const TParameterRecord& params);
  bool HourGongOn() const { return hour_gong_on_; }
  // The key-click option in force: the sound of the windows' OK.
  bool ConfirmSoundOn() const { return confirm_sound_on_; }
  void SetConfirmSoundOn(bool on) { confirm_sound_on_ = on; }

  // --- The seconds tick ---
  bool SecondTickOn() const { return second_tick_on_; }
  // The user's choice, which the tick goes back to.
  bool SecondTickSaved() const { return second_tick_saved_; }
  // The menu's "Sekundentick ein/aus": the choice itself.
  void SwitchSecondTick(bool on) { second_tick_on_ = second_tick_saved_ = on; }
  // At the taskbar the tick follows its own option; the choice stays saved.
  void SetSecondTickForNow(bool on) { second_tick_on_ = on; }
  // Back to the saved choice.
  void RestoreSecondTick() { second_tick_on_ = second_tick_saved_; }
  // A longer sound plays: the tick holds until released.
  void HoldSecondTick() { tick_held_ = true; }
  void ReleaseSecondTick() { tick_held_ = false; }
  bool SecondTickHeld() const { return tick_held_; }
  // Switched on and not held; the device adds what else silences it.
  bool SecondTickSounds() const { return second_tick_on_ && !tick_held_; }

  // --- The sound handed ahead ---
  // The player holds a sound for the instant due_ms; one at a time.
  void Placed(std::int64_t due_ms) { placed_ms_ = due_ms; }
  bool PlacedAt(std::int64_t due_ms) const { return placed_ms_ == due_ms; }
  // The occasion due at due_ms has come: true when its sound was handed
  // ahead. Either way the place is free.
  bool TakePlaced(std::int64_t due_ms);
  // Frees the place; true when a sound held it, which the player must then
  // drop.
  bool Withdraw();

 private:
  bool sound_available_ = false;
  std::array<std::string, kAlarmSoundCount + 1> alarm_sound_names_;  // 1..8
  std::array<std::string, kGongCount + 1> gong_sound_names_;         // 1..4
  bool hour_gong_on_ = false;
  bool confirm_sound_on_ = false;
  bool second_tick_on_ = false;
  bool second_tick_saved_ = false;
  bool tick_held_ = false;
  std::optional<std::int64_t> placed_ms_;
};

}  // namespace tempolaris
