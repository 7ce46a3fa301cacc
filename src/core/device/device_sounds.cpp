/*
 * Turns the numbers of a parameter record into built-in sound names and tracks the one sound
 * handed ahead. The names are empty until NameBuiltInSounds has run, so it comes before any
 * lookup.
 */
#include "core/device/device_sounds.h"

#include <utility>

namespace tempolaris {

void DeviceSounds::NameBuiltInSounds() {
  for (int n = 1; n <= kAlarmSoundCount; ++n) {
    alarm_sound_names_[n] = "RSOUND" + std::to_string(n);
  }
  for (int n = 1; n <= kGongCount; ++n) {
    gong_sound_names_[n] = "GONG" + std::to_string(n);
  }
}

const std::string& DeviceSounds::AlarmSoundName(int n) const {
  // 0 gives the unnamed element's empty string; a negative n becomes a huge index and throws.
  return alarm_sound_names_.at(static_cast<std::size_t>(n));
}

const std::string& DeviceSounds::GongSoundName(int n) const {
  return gong_sound_names_.at(static_cast<std::size_t>(n));
}

const std::string& DeviceSounds::ChannelSound(const TParameterRecord& params, int channel) const {
  const std::uint8_t sounds[] = {params.Audio_K1, params.Audio_K2, params.Audio_K3,
                                 params.Audio_K4};
  const int slot = IsChannel(channel) ? channel : kChannelCount;
  const int index = sounds[slot - 1];
  // Channel 7 with Audio_K4 at 9: slot is 4, 9 is beyond the table, so RSOUND4 results.
  return alarm_sound_names_[index >= 1 && index <= kAlarmSoundCount ? index : slot];
}

const std::string& DeviceSounds::HourGong(const TParameterRecord& params) const {
  const int index = params.Stundengong;
  return gong_sound_names_[index >= 1 && index <= kGongCount ? index : 1];
}

void DeviceSounds::TakeStartOptions(const TParameterRecord& params) {
  second_tick_on_ = second_tick_saved_ = params.StartOpt3 != 0;
  hour_gong_on_ = params.Stundengong != 0;
}

bool DeviceSounds::TakePlaced(std::int64_t due_ms) {
  // The place is emptied whatever the comparison gives: a sound placed for 5000 is forgotten even
  // when 6000 is asked.
  return std::exchange(placed_ms_, std::nullopt) == due_ms;
}

bool DeviceSounds::Withdraw() {
  return std::exchange(placed_ms_, std::nullopt).has_value();
}

}  // namespace tempolaris
