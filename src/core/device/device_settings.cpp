/*
 * Repairs a parameter record field by field, so one bad value leaves the others as they are, and
 * derives the settings file's path from its folder. Fields without a check are taken as read.
 */
#include "core/device/device_settings.h"

namespace tempolaris {
namespace {

constexpr char kIniFileLeaf[] = "/Tempolaris.ini";
constexpr std::uint8_t kMinAutoQuit = 12;
constexpr std::uint8_t kMaxAutoQuit = 36;
constexpr std::uint8_t kDefaultMinIncr = 5;
constexpr std::uint8_t kFullTableSize = 24;

bool IsTableSize(std::uint8_t n) {
  return n == 8 || n == 12 || n == 24;
}

// The channel's own number is the fallback: on channel 3, 0 or 9 becomes 3, while 8 stays.
std::uint8_t RepairedChannelSound(std::uint8_t sound, std::uint8_t channel) {
  return sound == 0 || sound > kAlarmSoundCount ? channel : sound;
}

}  // namespace

void DeviceSettings::TakeStored(const TParameterRecord& read) {
  params_ = read;
  TParameterRecord& p = params_;
  if (!IsTextColor(p.TextColor)) {
    p.TextColor = kDefaultTextColor;
  }
  if (!IsBkgColor(p.BkgColor)) {
    p.BkgColor = kDefaultBkgColor;
  }
  // Both sides fall to the upper bound, not the nearer one: 5 becomes 36, as 40 does.
  if (p.AnzAutoQuit < kMinAutoQuit || p.AnzAutoQuit > kMaxAutoQuit) {
    p.AnzAutoQuit = kMaxAutoQuit;
  }
  if (p.Min_Incr != 1 && p.Min_Incr != 5 && p.Min_Incr != 15) {
    p.Min_Incr = kDefaultMinIncr;
  }
  p.Audio_K1 = RepairedChannelSound(p.Audio_K1, 1);
  p.Audio_K2 = RepairedChannelSound(p.Audio_K2, 2);
  p.Audio_K3 = RepairedChannelSound(p.Audio_K3, 3);
  p.Audio_K4 = RepairedChannelSound(p.Audio_K4, 4);
  if (!IsTableSize(p.Alarm_anz)) {
    p.Alarm_anz = kFullTableSize;
  }
  if (!IsTableSize(p.Altxt_anz)) {
    p.Altxt_anz = kFullTableSize;
  }
}

void DeviceSettings::PlaceFileIn(const std::string& dir) {
  data_dir_ = dir;
  ini_file_name_ = dir + kIniFileLeaf;
}

}  // namespace tempolaris
