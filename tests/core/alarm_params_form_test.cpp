// The alarm-parameter window: its showing, its clicks, the sound tests, OK and
// "Abbr", and what the running device does with the stored values.
#include <gtest/gtest.h>

#include <functional>

#include "params_fixture.h"

namespace tempolaris::testing {
namespace {

using AlarmParamsTest = ParamsWindowsTest;

// Two showings in a row: the first one switches key clicks off and is left by Abbr, the second
// must set the controls again from the record. The fields are seeded before the start, because the
// device reads its settings there.
TEST_F(AlarmParamsTest, ShowingSetsTheControlsFromTheRecordAndTheKeyClickOption) {
  TParameterRecord& stored = v.memory_settings.params;
  stored.AnzAutoQuit = 36;
  stored.Min_Incr = 15;
  // Channels 1 and 3 are left alone, so the expected check boxes differ from channel to channel
  // and a mixed-up channel would be seen.
  stored.Alarm_K2 = 1;
  stored.Alarm_K4 = 1;
  stored.Audio_K1 = 5;
  stored.Audio_K2 = 6;
  stored.Audio_K3 = 7;
  stored.Audio_K4 = 8;
  stored.Stundengong = 3;
  stored.KeyClickOn = 1;
  stored.TextColor = 1;
  stored.BkgColor = 1;
  StartInAlarmMode();
  // Key clicks switched off in the window, and the window left without storing.
  OpenAlarmParams();
  // The click acts at once on the sound option, and leaving by Abbr does not undo it. The option
  // is now off while the stored field is still 1, so the later check proves that the second
  // showing reads the field.
  alarm_params().CheckBox1Click(false);
  alarm_params().Button_AbbrechenClick();
  ASSERT_FALSE(d().Sounds().ConfirmSoundOn());
  // The count is kept so that the second showing is measured against it and not against a fixed
  // number.
  const int showings = alarm_params().Frame().showings;

  OpenAlarmParams();

  const AlarmParamsFace& f = alarm_params().Face();
  EXPECT_TRUE(Shown(FormId::AlarmParams));
  EXPECT_EQ(f.auto_quit, 36);
  EXPECT_EQ(f.min_incr, 15);
  // The index is the channel number, so entry 0 belongs to no channel and stays false, or 0 in the
  // sounds below.
  EXPECT_EQ(f.channel_alarm, (std::array<bool, 5>{false, false, true, false, true}));
  EXPECT_EQ(f.channel_sound, (std::array<int, 5>{0, 5, 6, 7, 8}));
  EXPECT_EQ(f.gong, 3);
  EXPECT_TRUE(f.key_click);
  EXPECT_TRUE(d().Sounds().ConfirmSoundOn()) << "taken from the stored field at each showing";
  // The stored TextColor and BkgColor are the indexes into the colour tables, so the read-out has
  // the colours chosen for the LCD.
  EXPECT_EQ(f.clock_text_color, kLcdTextColors[1]);
  EXPECT_EQ(f.clock_background, kLcdBkgColorsLit[1]);
  EXPECT_EQ(f.clock_text, "10:00:30");
  // The window stands 18 to the right of and 16 below the main window's corner. A move of the main
  // window must keep the same distance.
  EXPECT_EQ(alarm_params().Frame().left, d().Face().window_left + 18);
  EXPECT_EQ(alarm_params().Frame().top, d().Face().window_top + 16);
  EXPECT_TRUE(d().Timer(TimerId::AlarmParamsClock).Enabled());
  EXPECT_EQ(alarm_params().Frame().showings, showings + 1);
  // The working copy is filled from the record at the showing too, since OK later works from this
  // copy and not from the controls.
  EXPECT_EQ(alarm_params().WorkingParams.Audio_K3, 7);
}

TEST_F(AlarmParamsTest, TheReadOutFollowsTheDeviceClockAndTheWindowFollowsTheMainWindow) {
  StartInAlarmMode();
  OpenAlarmParams();
  // Time runs on with the window open, so the read-out can reach 10:00:41 only if the window's own
  // clock timer refreshes it.
  RunUntil(At(10, 0, 41));
  EXPECT_EQ(alarm_params().Face().clock_text, "10:00:41");

  // 300 + 18 = 318 and 250 + 16 = 266: the offsets of the showing are applied again to the new
  // corner.
  d().OnWindowMoved(300, 250);
  EXPECT_EQ(alarm_params().Frame().left, 318);
  EXPECT_EQ(alarm_params().Frame().top, 266);
}

// Values of the file the window cannot show appear as their defaults, and the
// record takes the repair; a value the window cannot show is not written back
// on OK.
TEST(AlarmParamsOutOfRange, ShowAsDefaultsAndOkWithoutAClickKeepsTheRepair) {
  // The value shown and the value stored are expected separately, because they can differ: a
  // Stundengong of 0 means off and appears as gong 1, yet the record keeps 0.
  struct Case {
    const char* what;
    std::function<void(TParameterRecord&)> spoil;
    std::function<int(const AlarmParamsFace&)> shown;
    int expected_shown;
    // A pointer to the member lets one loop check a different byte of the record in each case.
    std::uint8_t TParameterRecord::*field;
    std::uint8_t expected_stored;
  };
  const Case cases[] = {
      // Repaired at start already, to the start's own default.
      {"Min_Incr 7", [](TParameterRecord& p) { p.Min_Incr = 7; },
       [](const AlarmParamsFace& f) { return f.min_incr; }, 5, &TParameterRecord::Min_Incr, 5},
      {"Audio_K3 0", [](TParameterRecord& p) { p.Audio_K3 = 0; },
       [](const AlarmParamsFace& f) { return f.channel_sound[3]; }, 3, &TParameterRecord::Audio_K3,
       3},
      {"Audio_K2 9", [](TParameterRecord& p) { p.Audio_K2 = 9; },
       [](const AlarmParamsFace& f) { return f.channel_sound[2]; }, 2, &TParameterRecord::Audio_K2,
       2},
      {"Stundengong 9", [](TParameterRecord& p) { p.Stundengong = 9; },
       [](const AlarmParamsFace& f) { return f.gong; }, 1, &TParameterRecord::Stundengong, 1},
      {"Stundengong 0 (off)", [](TParameterRecord& p) { p.Stundengong = 0; },
       [](const AlarmParamsFace& f) { return f.gong; }, 1, &TParameterRecord::Stundengong, 0},
      {"AnzAutoQuit 20", [](TParameterRecord& p) { p.AnzAutoQuit = 20; },
       [](const AlarmParamsFace& f) { return f.auto_quit; }, 24, &TParameterRecord::AnzAutoQuit,
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A device of its own for each case: the bad value must be in the settings before the start,
    // and no repair of an earlier case may remain.
    VirtualDevice dev;
    c.spoil(dev.memory_settings.params);
    dev.PowerOn();
    AlarmParamsForm& w = dev.windows->alarm_params;
    dev.device->Alarmparameter1Click();
    EXPECT_EQ(c.shown(w.Face()), c.expected_shown);
    // Checked before OK as well as after it, so a change made by the showing could not be taken
    // for one made by OK.
    EXPECT_EQ(dev.device->Settings().Params().*c.field, c.expected_stored);

    // Writes of the start are dropped here, so an entry found afterwards can come only from OK.
    dev.memory_settings.writes.clear();
    w.Button_OKClick();
    EXPECT_EQ(dev.device->Settings().Params().*c.field, c.expected_stored);
    EXPECT_TRUE(dev.memory_settings.writes.empty())
        << "the working copy holds what the window shows";
  }
}

// One device serves all cases. Each case opens the window, makes one click, looks at the working
// copy and leaves by Abbr.
TEST_F(AlarmParamsTest, ClicksChangeOnlyTheWorkingCopy) {
  struct Case {
    const char* what;
    std::function<void(AlarmParamsForm&)> click;
    // The field the click should change, read from the working copy through a pointer to member.
    std::uint8_t TParameterRecord::*field;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {"channel 3 on", [](AlarmParamsForm& f) { f.CheckBox_K1_AlarmClick(3, true); },
       &TParameterRecord::Alarm_K3, 1},
      {"AnzAutoQuit 36", [](AlarmParamsForm& f) { f.RadioButton_AnzAutoQuit12Click(36); },
       &TParameterRecord::AnzAutoQuit, 36},
      {"Min_Incr 15", [](AlarmParamsForm& f) { f.RadioButton_MinutenIncr01Click(15); },
       &TParameterRecord::Min_Incr, 15},
      {"channel 1 sound 8", [](AlarmParamsForm& f) { f.RadioButton_K1_1Click(8); },
       &TParameterRecord::Audio_K1, 8},
      {"channel 2 sound 5", [](AlarmParamsForm& f) { f.RadioButton_K2_1Click(5); },
       &TParameterRecord::Audio_K2, 5},
      {"channel 3 sound 7", [](AlarmParamsForm& f) { f.RadioButton_K3_1Click(7); },
       &TParameterRecord::Audio_K3, 7},
      {"channel 4 sound 1", [](AlarmParamsForm& f) { f.RadioButton_K4_1Click(1); },
       &TParameterRecord::Audio_K4, 1},
      {"gong 4", [](AlarmParamsForm& f) { f.RadioButton_Gong1Click(4); },
       &TParameterRecord::Stundengong, 4},
      {"key clicks on", [](AlarmParamsForm& f) { f.CheckBox1Click(true); },
       &TParameterRecord::KeyClickOn, 1},
      {"a Tag of no button", [](AlarmParamsForm& f) { f.RadioButton_MinutenIncr01Click(7); },
       &TParameterRecord::Min_Incr, 5},
  };
  StartInAlarmMode();
  // A copy and not a reference: the record is compared with its state before the first click, so a
  // change by an early case would show in the later ones too.
  const TParameterRecord before = d().Settings().Params();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening again fills the working copy anew. Without that, the 15 clicked in the third case
    // would still be there in the last one, which expects Tag 7 to leave Min_Incr at 5.
    OpenAlarmParams();
    c.click(alarm_params());
    EXPECT_EQ(alarm_params().WorkingParams.*c.field, c.expected);
    EXPECT_TRUE(SameRecord(d().Settings().Params(), before)) << "only OK changes the record";
    alarm_params().Button_AbbrechenClick();
  }
}

TEST_F(AlarmParamsTest, OkStoresTheChangeSoundsWithoutHoldAndClosesWindowAndMenuPanel) {
  // The seconds tick is wanted here, as its going on after OK shows that no hold was set.
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  // With the key-click option off, the OK sound expected below cannot come from that option.
  ASSERT_FALSE(d().Sounds().ConfirmSoundOn());
  RunUntil(At(10, 0, 40));  // past the hold of the gong of the first tick in minute 0
  // Opened through the menu panel, so that the panel is visible and its closing by OK can be
  // checked.
  OpenFromMenuPanel(&Device::Alarmparameter1Click);
  alarm_params().RadioButton_MinutenIncr01Click(15);
  alarm_params().RadioButton_K3_1Click(7);
  // Sounds made up to here are dropped, so the list compared below holds just what OK plays.
  ForgetSounds();

  alarm_params().Button_OKClick();

  EXPECT_EQ(ParameterWrites(), 1u);
  EXPECT_EQ(v.memory_settings.params.Min_Incr, 15);
  EXPECT_EQ(v.memory_settings.params.Audio_K3, 7);
  EXPECT_EQ(d().Settings().Params().Min_Incr, 15);
  // A running sound is stopped before the new one starts, so the order of the two entries matters.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"stop", "RBtn_OK"}))
      << "the key-click option is not asked here";
  EXPECT_FALSE(Shown(FormId::AlarmParams));
  EXPECT_FALSE(d().Face().menu_panel_visible);
  EXPECT_FALSE(d().Timer(TimerId::AlarmParamsClock).Enabled());
  RunUntil(At(10, 0, 43));
  // Three seconds with a tick in each give 3. The 6 s hold that a sound test sets would leave 0.
  EXPECT_EQ(TicksHeard(v, At(10, 0, 40), At(10, 0, 43)), 3) << "no hold of the seconds tick";
}

TEST_F(AlarmParamsTest, OkWithoutAChangeWritesNothingAndSoundsOnlyWithADevice) {
  StartInAlarmMode();
  for (const bool device_exists : {true, false}) {
    SCOPED_TRACE(device_exists);
    // The sound device goes away while the program runs. OK must still close the window then, just
    // without a sound.
    v.sound.available = device_exists;
    OpenAlarmParams();
    ForgetSounds();
    // Cleared in each pass, so the count below belongs to this OK alone.
    v.memory_settings.writes.clear();
    alarm_params().Button_OKClick();
    EXPECT_EQ(ParameterWrites(), 0u);
    const std::vector<std::string> expected =
        device_exists ? std::vector<std::string>{"stop", "RBtn_OK"} : std::vector<std::string>{};
    EXPECT_EQ(Sounds(), expected);
    EXPECT_FALSE(Shown(FormId::AlarmParams));
  }
}

TEST_F(AlarmParamsTest, FieldsAreComparedNotClicksCounted) {
  StartInAlarmMode();
  OpenAlarmParams();
  // Sound 7 and then back to 3, the value in the record: two clicks, but no field differs at OK,
  // so nothing is written.
  alarm_params().RadioButton_K3_1Click(7);
  alarm_params().RadioButton_K3_1Click(3);
  alarm_params().Button_OKClick();
  EXPECT_EQ(ParameterWrites(), 0u);
}

TEST_F(AlarmParamsTest, ChoosingAGongSoundSwitchesTheStoredGongOn) {
  v.memory_settings.params.Stundengong = 0;
  StartInAlarmMode();
  OpenAlarmParams();
  // Gong 1 is shown for a stored 0, but the working copy must not take it over, or a plain OK
  // would switch the gong on.
  EXPECT_EQ(alarm_params().Face().gong, 1);
  alarm_params().Button_OKClick();
  EXPECT_EQ(d().Settings().Params().Stundengong, 0) << "OK without a click keeps the gong off";

  OpenAlarmParams();
  // A click on a gong button is a choice, so it replaces the stored 0 that the first OK left in
  // place.
  alarm_params().RadioButton_Gong1Click(3);
  alarm_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.Stundengong, 3);
  // Changing the stored field from 0 does not switch on the running device's gong. Once the gong
  // is on, a new choice counts without a restart, as the next test shows.
  EXPECT_FALSE(d().Sounds().HourGongOn()) << "the gong sounds from the next start";
}

TEST_F(AlarmParamsTest, TheChosenGongSoundsAtTheNextFullHour) {
  StartInAlarmMode();
  // The start lies in minute 0 and plays the gong that was stored then. It has to be over and
  // forgotten, or GONG1 would turn up in the last check.
  RunUntil(At(10, 1, 0));  // past the gong of the first tick in minute 0
  ForgetSounds();
  OpenAlarmParams();
  alarm_params().RadioButton_Gong1Click(3);
  alarm_params().Button_OKClick();
  // One second past the hour is enough to hear the gong, which must fall exactly on 11:00:00 and
  // once.
  RunUntil(At(11, 0, 1));
  EXPECT_EQ(PlayTimes("GONG3"), (std::vector<std::int64_t>{At(11, 0, 0)}));
  EXPECT_TRUE(PlayTimes("GONG1").empty());
}

TEST_F(AlarmParamsTest, KeyClicksActAtOnceAbbrKeepsThemAndTheNextShowingTakesTheStoredField) {
  StartInAlarmMode();
  ASSERT_FALSE(d().Sounds().ConfirmSoundOn());
  // The menu panel is opened too, because Abbr has to close it along with the window.
  OpenFromMenuPanel(&Device::Alarmparameter1Click);
  alarm_params().CheckBox1Click(true);
  EXPECT_TRUE(d().Sounds().ConfirmSoundOn());

  alarm_params().Button_AbbrechenClick();
  // The click reached the sound option but not the record: Abbr drops the working copy and leaves
  // the option alone.
  EXPECT_EQ(d().Settings().Params().KeyClickOn, 0);
  EXPECT_TRUE(d().Sounds().ConfirmSoundOn()) << "as the last click set it";
  EXPECT_FALSE(Shown(FormId::AlarmParams));
  EXPECT_FALSE(d().Face().menu_panel_visible);
  EXPECT_FALSE(d().Timer(TimerId::AlarmParamsClock).Enabled());
  EXPECT_EQ(ParameterWrites(), 0u);

  // The stored field is still 0, so this showing switches the option off again and undoes what the
  // dropped click had left.
  OpenAlarmParams();
  EXPECT_FALSE(d().Sounds().ConfirmSoundOn());
  EXPECT_FALSE(alarm_params().Face().key_click);
}

// Each test is heard alone: the seconds tick is silent for the 6 s after it.
TEST_F(AlarmParamsTest, TestPanelsPlayTheirSoundAndHoldTheSecondsTick) {
  struct Case {
    const char* what;
    std::function<void(AlarmParamsForm&)> click;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"alarm sound 1", [](AlarmParamsForm& f) { f.Panel_Test1Click(1); }, {"stop", "RSOUND1"}},
      {"alarm sound 8", [](AlarmParamsForm& f) { f.Panel_Test1Click(8); }, {"stop", "RSOUND8"}},
      {"gong 2", [](AlarmParamsForm& f) { f.Panel_Gong1Click(2); }, {"stop", "GONG2"}},
      {"gong 4", [](AlarmParamsForm& f) { f.Panel_Gong1Click(4); }, {"stop", "GONG4"}},
  };
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  OpenAlarmParams();
  // The half second puts the click between two ticks. A click at 10:00:40.5 holds until
  // 10:00:46.5, so the ticks of :41 to :46 are silent and :47 is heard, with no tick on the edge
  // of the hold.
  std::int64_t click = At(10, 0, 40) + 500;  // past the hold of the gong of the first tick
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunUntil(click);
    // Ticks heard since the last case are dropped, so the list holds just the stop and the tested
    // sound.
    ForgetSounds();
    c.click(alarm_params());
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_TRUE(SameRecord(alarm_params().WorkingParams, d().Settings().Params()))
        << "a test changes no field";
    // One second more than the hold, to take in the first tick after it.
    RunUntil(click + 7000);
    EXPECT_EQ(TicksHeard(v, click, click + 6000), 0);
    EXPECT_EQ(TicksHeard(v, click + 6000, click + 7000), 1) << "the tick again after the hold";
    // Ten seconds apart, so the hold of one case is over before the next click.
    click += 10000;
  }
}

TEST_F(AlarmParamsTest, TestPanelsOfOtherTagsDoNothing) {
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  RunUntil(At(10, 0, 40));  // past the hold of the gong of the first tick in minute 0
  OpenAlarmParams();
  ForgetSounds();
  // Tag 9 lies just past the alarm sounds, and 0 and 5 lie on either side of the gongs 1 to 4.
  alarm_params().Panel_Test1Click(9);
  alarm_params().Panel_Gong1Click(0);
  alarm_params().Panel_Gong1Click(5);
  EXPECT_TRUE(Sounds().empty());
  RunUntil(At(10, 0, 43));
  // All three ticks are heard, so a refused Tag sets no hold either.
  EXPECT_EQ(TicksHeard(v, At(10, 0, 40), At(10, 0, 43)), 3) << "no hold of the seconds tick";
}

TEST_F(AlarmParamsTest, ATestWithoutASoundDeviceIsSilentButPausesTheSecondsTickForSixSeconds) {
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  OpenAlarmParams();
  RunUntil(At(10, 0, 40) + 500);
  // Missing only during the click. It must be back before the time runs on, or the missing ticks
  // would prove nothing about the hold.
  v.sound.available = false;
  alarm_params().Panel_Test1Click(2);
  EXPECT_TRUE(v.sound.Plays("RSOUND2").empty());
  v.sound.available = true;
  RunUntil(At(10, 0, 50));
  // The hold ends at 10:00:46.5; the tick before it is silent.
  const std::vector<std::int64_t> ticks = PlayTimes("RSECTICK");
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(),
                          [&](std::int64_t t) { return t > At(10, 0, 40) && t <= At(10, 0, 46); }),
            0);
  // The ticks of :47, :48, :49 and :50 make 4, which shows that the hold ended on time.
  EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(),
                          [&](std::int64_t t) { return t >= At(10, 0, 47) && t <= At(10, 0, 50); }),
            4);
}

TEST_F(AlarmParamsTest, ARefusedWriteKeepsTheWindowOpenSilentAndTheNextOkWritesAgain) {
  StartInAlarmMode();
  OpenFromMenuPanel(&Device::Alarmparameter1Click);
  alarm_params().RadioButton_AnzAutoQuit12Click(36);
  // Refused only from here on, after the window is open and the edit made, so the failure meets OK
  // alone.
  v.memory_settings.refuse_writes = true;
  ForgetSounds();

  alarm_params().Button_OKClick();

  // One message, and it names the settings file, so the user can tell which file could not be
  // written.
  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find(v.memory_settings.file_name), std::string::npos);
  EXPECT_TRUE(Shown(FormId::AlarmParams));
  EXPECT_TRUE(d().Face().menu_panel_visible);
  // The window's clock timer is off after OK even though the window stays open, while Timer1 of
  // the device keeps running.
  EXPECT_FALSE(d().Timer(TimerId::AlarmParamsClock).Enabled());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(d().Settings().Params().AnzAutoQuit, kDefaultParameters.AnzAutoQuit)
      << "the device runs on what the file holds";
  RunUntil(At(10, 0, 40));
  EXPECT_TRUE(d().Timer(TimerId::Timer1).Enabled()) << "the device runs on";

  // The window still holds the edit, so the next OK writes it.
  v.memory_settings.refuse_writes = false;
  // The message count stays at 1 after this OK, so the second attempt succeeds without a new
  // message.
  alarm_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.AnzAutoQuit, 36);
  EXPECT_FALSE(Shown(FormId::AlarmParams));
  EXPECT_EQ(v.window.errors.size(), 1u);
}

}  // namespace
}  // namespace tempolaris::testing
