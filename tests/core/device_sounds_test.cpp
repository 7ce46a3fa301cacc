// The sounds on their own: which built-in sound a channel and the gong use,
// the seconds tick's switch, its saved choice and its hold, and the one sound
// handed ahead, without a device.
#include "core/device/device_sounds.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tempolaris::testing {
namespace {

DeviceSounds Named() {
  DeviceSounds sounds;
  sounds.NameBuiltInSounds();
  return sounds;
}

TEST(DeviceSounds, AChannelPlaysItsChosenSoundElseItsOwn) {
  struct Case {
    int channel;
    std::uint8_t chosen;  // Audio_K of that channel
    const char* plays;
  };
  const Case cases[] = {
      {1, 1, "RSOUND1"}, {1, 8, "RSOUND8"},
      {3, 6, "RSOUND6"}, {2, 0, "RSOUND2"},  // none chosen: the channel's own
      {4, 9, "RSOUND4"},                     // beyond the table: the channel's own
      {0, 7, "RSOUND7"},                     // no such channel: the last one's choice
      {5, 0, "RSOUND4"},
  };
  const DeviceSounds sounds = Named();
  for (const Case& c : cases) {
    TParameterRecord p = kDefaultParameters;
    const int slot = IsChannel(c.channel) ? c.channel : kChannelCount;
    std::uint8_t* fields[] = {&p.Audio_K1, &p.Audio_K2, &p.Audio_K3, &p.Audio_K4};
    *fields[slot - 1] = c.chosen;
    EXPECT_EQ(sounds.ChannelSound(p, c.channel), c.plays)
        << "channel " << c.channel << " sound " << int{c.chosen};
  }
}

TEST(DeviceSounds, TheHourGongBeyondTheTablePlaysTheFirst) {
  const DeviceSounds sounds = Named();
  TParameterRecord p = kDefaultParameters;
  for (const auto& [gong, plays] : {std::pair<std::uint8_t, const char*>{1, "GONG1"},
                                    {4, "GONG4"},
                                    {0, "GONG1"},
                                    {5, "GONG1"}}) {
    p.Stundengong = gong;
    EXPECT_EQ(sounds.HourGong(p), plays) << int{gong};
  }
  EXPECT_EQ(sounds.GongSoundName(4), "GONG4");
  EXPECT_THROW(sounds.GongSoundName(5), std::out_of_range);
  EXPECT_THROW(sounds.AlarmSoundName(9), std::out_of_range);
}

// A start record sets the tick and its saved choice; the taskbar's option
// changes the tick for now only, so a repaint brings the choice back.
TEST(DeviceSounds, TheTickReturnsToTheSavedChoice) {
  DeviceSounds sounds;
  TParameterRecord p = kDefaultParameters;
  p.StartOpt3 = 1;
  p.Stundengong = 2;
  sounds.TakeStartOptions(p);
  EXPECT_TRUE(sounds.SecondTickOn());
  EXPECT_TRUE(sounds.SecondTickSaved());
  EXPECT_TRUE(sounds.HourGongOn());

  sounds.SetSecondTickForNow(false);
  EXPECT_FALSE(sounds.SecondTickOn());
  EXPECT_TRUE(sounds.SecondTickSaved());
  sounds.RestoreSecondTick();
  EXPECT_TRUE(sounds.SecondTickOn());

  sounds.SwitchSecondTick(false);
  sounds.SetSecondTickForNow(true);
  sounds.RestoreSecondTick();
  EXPECT_FALSE(sounds.SecondTickOn()) << "the menu's choice is the saved one";
}

TEST(DeviceSounds, AHeldTickIsSilentUntilReleased) {
  DeviceSounds sounds;
  sounds.SwitchSecondTick(true);
  EXPECT_TRUE(sounds.SecondTickSounds());
  sounds.HoldSecondTick();
  EXPECT_FALSE(sounds.SecondTickSounds());
  EXPECT_TRUE(sounds.SecondTickOn()) << "a hold does not switch the tick off";
  sounds.SwitchSecondTick(false);
  sounds.ReleaseSecondTick();
  EXPECT_FALSE(sounds.SecondTickSounds()) << "released, a tick switched off stays silent";
  sounds.SwitchSecondTick(true);
  EXPECT_TRUE(sounds.SecondTickSounds());
}

// One sound is held ahead at a time; its occasion or a withdrawal frees it,
// and only a held one needs dropping from the player.
TEST(DeviceSounds, TheSoundHandedAheadIsTakenOnceOrWithdrawn) {
  DeviceSounds sounds;
  EXPECT_FALSE(sounds.Withdraw()) << "nothing placed, nothing to drop";
  sounds.Placed(2000);
  EXPECT_TRUE(sounds.PlacedAt(2000));
  EXPECT_FALSE(sounds.PlacedAt(3000));
  EXPECT_FALSE(sounds.TakePlaced(3000)) << "another occasion's instant";
  EXPECT_FALSE(sounds.TakePlaced(2000)) << "the place was freed by the first occasion";

  sounds.Placed(4000);
  EXPECT_TRUE(sounds.TakePlaced(4000));
  EXPECT_FALSE(sounds.Withdraw());

  sounds.Placed(5000);
  EXPECT_TRUE(sounds.Withdraw());
  EXPECT_FALSE(sounds.PlacedAt(5000));
  EXPECT_FALSE(sounds.Withdraw());
}

}  // namespace
}  // namespace tempolaris::testing
