// The settings on their own: the repair of a stored record and the file's
// place, without a device.
#include "core/device/device_settings.h"

#include <gtest/gtest.h>

namespace tempolaris::testing {
namespace {

// Every field the device could not run on goes to its default; a valid one
// is kept, whatever the others hold.
TEST(DeviceSettings, AStoredRecordIsRepairedFieldByField) {
  struct Case {
    const char* field;
    std::uint8_t TParameterRecord::*member;
    std::uint8_t stored;
    std::uint8_t repaired;
  };
  const Case cases[] = {
      {"TextColor 0", &TParameterRecord::TextColor, 0, kDefaultTextColor},
      {"BkgColor 0", &TParameterRecord::BkgColor, 0, kDefaultBkgColor},
      {"AnzAutoQuit 11", &TParameterRecord::AnzAutoQuit, 11, 36},
      {"AnzAutoQuit 12", &TParameterRecord::AnzAutoQuit, 12, 12},
      {"AnzAutoQuit 36", &TParameterRecord::AnzAutoQuit, 36, 36},
      {"AnzAutoQuit 37", &TParameterRecord::AnzAutoQuit, 37, 36},
      {"Min_Incr 15", &TParameterRecord::Min_Incr, 15, 15},
      {"Min_Incr 10", &TParameterRecord::Min_Incr, 10, 5},
      {"Audio_K2 0", &TParameterRecord::Audio_K2, 0, 2},
      {"Audio_K3 9", &TParameterRecord::Audio_K3, 9, 3},
      {"Audio_K4 8", &TParameterRecord::Audio_K4, 8, 8},
      {"Alarm_anz 12", &TParameterRecord::Alarm_anz, 12, 12},
      {"Alarm_anz 10", &TParameterRecord::Alarm_anz, 10, 24},
      {"Altxt_anz 0", &TParameterRecord::Altxt_anz, 0, 24},
      {"Stundengong 9", &TParameterRecord::Stundengong, 9, 9},
  };
  for (const Case& c : cases) {
    TParameterRecord read = kDefaultParameters;
    read.*c.member = c.stored;
    DeviceSettings settings;
    settings.TakeStored(read);
    EXPECT_EQ(settings.Params().*c.member, c.repaired) << c.field;
  }
}

// A window's record is taken as it is: only a stored one is repaired.
TEST(DeviceSettings, ARecordTakenFromAWindowIsNotRepaired) {
  TParameterRecord edited = kDefaultParameters;
  edited.Min_Incr = 10;
  DeviceSettings settings;
  settings.Take(edited);
  EXPECT_EQ(settings.Params().Min_Incr, 10);
  settings.ToggleBackLight();
  settings.ToggleBackLight();
  EXPECT_EQ(settings.Params().BackLightOn, edited.BackLightOn);
  settings.ToggleBackLight();
  EXPECT_NE(settings.Params().BackLightOn, edited.BackLightOn);
}

TEST(DeviceSettings, TheFileLiesInItsFolderUnderTheProgramsName) {
  DeviceSettings settings;
  settings.PlaceFileIn("/home/anna/.config/Tempolaris");
  EXPECT_EQ(settings.DataDir(), "/home/anna/.config/Tempolaris");
  EXPECT_EQ(settings.IniFileName(), "/home/anna/.config/Tempolaris/Tempolaris.ini");
  EXPECT_EQ(settings.AutostartEntryName(), "Tempolaris");
}

}  // namespace
}  // namespace tempolaris::testing
