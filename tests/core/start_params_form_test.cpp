// The start-parameter window: its showing, the PC-time / start-mode coupling,
// OK and what it brings about in the running device, "Abbr" and "Zurück",
// the start entry, and a refused write.
#include <gtest/gtest.h>

#include <functional>

#include "core/windows/working_params.h"
#include "params_fixture.h"

namespace tempolaris::testing {
namespace {

using StartParamsTest = ParamsWindowsTest;

// The record is filled before power-on because the repair of invalid colours happens at the start.
// The pair 7/3 therefore reaches the window as 4/2, while 5/1 is valid and passes unchanged.
TEST(StartParamsShowing, SelectsTheColoursOfTheRecord) {
  struct Case {
    std::uint8_t text;
    std::uint8_t bkg;
    int shown_text;
    int shown_bkg;
  };
  // Colours outside the tables are repaired at start to the start's defaults.
  const Case cases[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 1, 3, 1},
                        {4, 2, 4, 2}, {5, 1, 5, 1}, {7, 3, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.text} << "/" << int{c.bkg});
    VirtualDevice dev;
    dev.memory_settings.params.TextColor = c.text;
    dev.memory_settings.params.BkgColor = c.bkg;
    dev.PowerOn();
    dev.device->ParametereingabeClick();
    const StartParamsFace& f = dev.windows->start_params.Face();
    EXPECT_EQ(f.text_color, c.shown_text);
    EXPECT_EQ(f.bkg_color, c.shown_bkg);
    // The read-outs take their colours from the same tables as the LCD, at the index of the
    // selected button. The background comes from the lit table.
    EXPECT_EQ(f.readout_text_color, kLcdTextColors[c.shown_text]);
    EXPECT_EQ(f.readout_background, kLcdBkgColorsLit[c.shown_bkg]);
  }
}

// StartOpt1 is the PC-time option and StartOpt2 the alarm mode at start. The alarm choice is
// enabled with StartOpt1 set, and selected when both are set.
TEST(StartParamsShowing, SetsTheStartOptionsAndTheStartModeOffer) {
  struct Case {
    std::uint8_t opt1, opt2;
    bool sync, al, uhr, al_enabled;
  };
  // PC time clear with alarm mode stored: the device starts in clock mode.
  const Case cases[] = {{0, 0, false, false, true, false},
                        {1, 0, true, false, true, true},
                        {1, 1, true, true, false, true},
                        {0, 1, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.opt1} << "/" << int{c.opt2});
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt1 = c.opt1;
    dev.memory_settings.params.StartOpt2 = c.opt2;
    dev.PowerOn();
    dev.device->ParametereingabeClick();
    const StartParamsForm& w = dev.windows->start_params;
    const StartParamsFace& f = w.Face();
    EXPECT_EQ(f.pc_time_sync, c.sync);
    EXPECT_EQ(f.start_al, c.al);
    EXPECT_EQ(f.start_uhr, c.uhr);
    EXPECT_EQ(f.start_al_enabled, c.al_enabled);
    EXPECT_EQ(f.start_al_label_color, c.al_enabled ? kLabelSilver : kLabelGrey);
    // For 0/1 the window selects clock mode, yet the working copy keeps StartOpt2 at 1. Showing
    // the window is not an edit, so the face and the copy may differ until a click.
    EXPECT_EQ(w.WorkingParams.StartOpt2, c.opt2) << "stays as stored";
  }
}

TEST_F(StartParamsTest, ShowingSetsTheBoxesTheClocksTheStartTimeAndThePlace) {
  // A reference into the settings the device will load, so the assignments must come before
  // StartInAlarmMode.
  TParameterRecord& stored = v.memory_settings.params;
  stored.Autostart = 0;
  stored.StartOpt3 = 1;
  stored.StartOpt4 = 1;
  stored.Stundengong = 3;
  StartInAlarmMode();
  RunUntil(At(10, 0, 45));
  // Sets the PC clock on by 3,600,000 ms, one hour, after the device has started. The two
  // read-outs then differ, 10:00:45 against 11:00:45, and a mix-up of the clocks would show.
  v.clock.StepPcClock(3600 * 1000);
  OpenStartParams();
  const StartParamsFace& f = start_params().Face();
  EXPECT_FALSE(f.autostart);
  EXPECT_TRUE(f.second_tick);
  EXPECT_TRUE(f.second_tick_taskbar);
  EXPECT_TRUE(f.gong);
  // The start time stays at 10:00:30, 15 seconds before the window opens, so it can't be confused
  // with the running device clock.
  EXPECT_EQ(f.last_start_text, "15.12.2026 10:00:30");
  EXPECT_EQ(f.device_clock_text, "10:00:45");
  EXPECT_EQ(f.pc_clock_text, "11:00:45");
  // The window opens at a fixed offset from the device window, 17 to the right and 16 down.
  EXPECT_EQ(start_params().Frame().left, d().Face().window_left + 17);
  EXPECT_EQ(start_params().Frame().top, d().Face().window_top + 16);
  EXPECT_TRUE(d().Timer(TimerId::StartParamsClock).Enabled());

  // Two more seconds with the window open: its timer must refresh both clocks, and the hour
  // between them stays.
  RunUntil(At(10, 0, 47));
  EXPECT_EQ(start_params().Face().device_clock_text, "10:00:47");
  EXPECT_EQ(start_params().Face().pc_clock_text, "11:00:47");
}

TEST_F(StartParamsTest, PcTimeOffersAndProposesAlarmModeAtStart) {
  v.memory_settings.params.StartOpt1 = 0;
  v.PowerOn();
  OpenStartParams();
  StartParamsForm& w = start_params();
  // With the PC time off this click must change neither the face nor the working copy.
  w.RadioButton_Start_AlClick();
  EXPECT_FALSE(w.Face().start_al) << "not offered without the PC time";
  EXPECT_EQ(w.WorkingParams.StartOpt2, 0);

  // Ticking the PC time does two things: it enables the alarm choice and also selects it, so both
  // options go from 0 to 1.
  w.CheckBox_PCTimeSyncClick(true);
  EXPECT_TRUE(w.Face().start_al_enabled);
  EXPECT_TRUE(w.Face().start_al);
  EXPECT_FALSE(w.Face().start_uhr);
  EXPECT_EQ(w.Face().start_al_label_color, kLabelSilver);
  EXPECT_EQ(w.WorkingParams.StartOpt1, 1);
  EXPECT_EQ(w.WorkingParams.StartOpt2, 1);

  // The selection is a proposal. The user can go back to clock mode and keep the PC time, which
  // gives 1/0.
  w.RadioButton_Start_UhrClick();
  EXPECT_EQ(w.WorkingParams.StartOpt1, 1) << "PC time, but clock mode at start";
  EXPECT_EQ(w.WorkingParams.StartOpt2, 0);
  w.RadioButton_Start_AlClick();
  EXPECT_EQ(w.WorkingParams.StartOpt2, 1);

  // Clearing the PC time takes the alarm choice with it. Unlike the mere showing of a stored 0/1,
  // this click does write StartOpt2 as 0.
  w.CheckBox_PCTimeSyncClick(false);
  EXPECT_FALSE(w.Face().start_al_enabled);
  EXPECT_FALSE(w.Face().start_al);
  EXPECT_TRUE(w.Face().start_uhr);
  EXPECT_EQ(w.Face().start_al_label_color, kLabelGrey);
  EXPECT_EQ(w.WorkingParams.StartOpt1, 0);
  EXPECT_EQ(w.WorkingParams.StartOpt2, 0);

  // Ticked once more so that OK has 1/1 to store, where the record began with StartOpt1 at 0.
  w.CheckBox_PCTimeSyncClick(true);
  w.Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.StartOpt1, 1);
  EXPECT_EQ(v.memory_settings.params.StartOpt2, 1);
}

TEST_F(StartParamsTest, ClicksChangeTheWorkingCopyAndTheColoursOnlyPreviewInTheReadOuts) {
  StartInAlarmMode();
  // A copy, not a reference: the comparison at the end needs the colours from before the clicks.
  const LcdFace lcd = d().Face().lcd;
  OpenStartParams();
  StartParamsForm& w = start_params();
  // A first pair of colours is chosen and then replaced by another, so the read-outs must follow
  // each click and not just the first.
  w.RadioButton_D_gelbClick();
  w.RadioButton_DBkg_gruenClick();
  EXPECT_EQ(w.Face().readout_text_color, kLcdTextColors[1]);
  EXPECT_EQ(w.Face().readout_background, kLcdBkgColorsLit[1]);
  w.RadioButton_D_weissClick();
  w.RadioButton_DBkg_blauClick();
  w.CheckBox_SekTickeinClick(true);
  w.CheckBox_SekTickTaskleisteClick(true);
  w.CheckBox_AutostartClick(false);
  w.CheckBox_GongClick(false);
  EXPECT_EQ(w.Face().text_color, 4);
  EXPECT_EQ(w.Face().bkg_color, 2);
  EXPECT_EQ(w.Face().readout_text_color, kLcdTextColors[4]);
  EXPECT_EQ(w.Face().readout_background, kLcdBkgColorsLit[2]);
  // A reference, so the check after the last gong click below reads the changed copy.
  const TParameterRecord& p = w.WorkingParams;
  EXPECT_EQ(p.TextColor, 4);
  EXPECT_EQ(p.BkgColor, 2);
  EXPECT_EQ(p.StartOpt3, 1);
  EXPECT_EQ(p.StartOpt4, 1);
  EXPECT_EQ(p.Autostart, 0);
  EXPECT_EQ(p.Stundengong, 0);
  // The device's own LCD keeps its colours, because no OK has been pressed.
  EXPECT_EQ(d().Face().lcd.text_color, lcd.text_color);
  EXPECT_EQ(d().Face().lcd.background_color, lcd.background_color);

  // The box knows just on and off, while the field holds the number of a sound. Switching on from
  // 0 therefore has to pick one, and it picks 1.
  w.CheckBox_GongClick(true);
  EXPECT_EQ(p.Stundengong, 1) << "the first gong sound";
}

TEST(StartParamsOk, WithoutAChangeWritesNothingAndSoundsOnlyWithKeyClicksAndADevice) {
  struct Case {
    bool device_exists;
    bool key_clicks;
    bool sounds;
  };
  // The click sound needs both the setting and a sound device; each of the last two cases lacks
  // one of them.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.device_exists << "/" << c.key_clicks);
    VirtualDevice dev;
    dev.memory_settings.params.KeyClickOn = c.key_clicks ? 1 : 0;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    // The seconds tick is switched on so that the end of the test can hear whether OK holds it
    // back.
    dev.memory_settings.params.StartOpt3 = 1;
    dev.PowerOn();
    constexpr std::int64_t kOk = 10500;  // past the hold of the gong of the first tick
    dev.AdvanceBy(kOk);
    Device& device = *dev.device;
    const DeviceFace before = device.Face();
    // The menu panel is opened first, so that OK has a panel to close.
    device.Panel_PopUpClick();
    device.ParametereingabeClick();
    // Sounds and writes up to here come from the start and the menu. Clearing them leaves what OK
    // itself causes.
    dev.sound.events.clear();
    dev.memory_settings.writes.clear();
    // The sound device is absent during OK alone. It comes back right after, or the ticks counted
    // below could not be heard in the third case.
    dev.sound.available = c.device_exists;
    dev.windows->start_params.Button_OKClick();
    dev.sound.available = true;

    EXPECT_TRUE(dev.memory_settings.writes.empty());
    // OK first stops what is playing and then plays its own sound, both at 10500 ms.
    const std::vector<SoundEvent> expected =
        c.sounds ? std::vector<SoundEvent>{{kOk, "stop"}, {kOk, "RBtn_OK"}}
                 : std::vector<SoundEvent>{};
    EXPECT_EQ(dev.sound.events, expected);
    EXPECT_FALSE(device.FormVisible(FormId::StartParams));
    EXPECT_FALSE(device.Face().menu_panel_visible);
    EXPECT_FALSE(device.Timer(TimerId::StartParamsClock).Enabled());
    EXPECT_EQ(device.Face().lcd.background_color, before.lcd.background_color);
    EXPECT_TRUE(dev.autostart.run_entry_calls.empty());
    dev.AdvanceBy(6000);
    // The span from 10500 to 16500 ms holds six ticks. With the OK sound all six are held back;
    // without it, none may be lost.
    EXPECT_EQ(TicksHeard(dev, kOk, kOk + 6000), c.sounds ? 0 : 6)
        << "the seconds tick holds only with the sound";
  }
}

TEST_F(StartParamsTest, OkRecoloursTheLcdAndTheModeLedsAndALitLedStaysLit) {
  struct Case {
    const char* what;
    std::uint8_t backlight;
    Color text;
    Color background;
  };
  // Both cases choose text 4 and background 2. The backlight decides which tables these indexes
  // are looked up in: the lit ones, or the dim text and unlit background.
  const Case cases[] = {{"backlight on", 1, kLcdTextColors[4], kLcdBkgColorsLit[2]},
                        {"backlight off", 0, kLcdTextColorsDim[4], kLcdBkgColors[2]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualDevice dev;
    TParameterRecord& stored = dev.memory_settings.params;
    // PC time and alarm mode at start together make the device start in alarm mode, so that the
    // alarm LED is lit before the colours change.
    stored.StartOpt1 = stored.StartOpt2 = 1;
    stored.TextColor = 1;
    stored.BkgColor = 1;
    stored.BackLightOn = c.backlight;
    dev.PowerOn();
    // A reference to the live face, so the checks after OK see the new colours without fetching it
    // again.
    const DeviceFace& face = dev.device->Face();
    // The LED colours go with the background: green for background 1, blue for 2. This makes sure
    // the test really starts from the green, lit LED.
    ASSERT_EQ(face.mode_leds[kModeAlarm], kModeLedOnColorGreen);
    dev.device->ParametereingabeClick();
    StartParamsForm& w = dev.windows->start_params;
    w.RadioButton_D_weissClick();
    w.RadioButton_DBkg_blauClick();
    w.Button_OKClick();

    EXPECT_EQ(face.lcd.text_color, c.text);
    EXPECT_EQ(face.lcd.background_color, c.background);
    // Recolouring must keep which LED is lit. Alarm gets the blue of a lit LED, and the other
    // three get the blue of an unlit one.
    EXPECT_EQ(face.mode_leds[kModeAlarm], kModeLedOnColorBlue);
    EXPECT_EQ(face.mode_leds[kModeClock], kModeLedOffColorBlue);
    EXPECT_EQ(face.mode_leds[kModeSetClock], kModeLedOffColorBlue);
    EXPECT_EQ(face.mode_leds[kModeAlarmEntry], kModeLedOffColorBlue);
    EXPECT_EQ(stored.TextColor, 4);
    EXPECT_EQ(stored.BkgColor, 2);
  }
}

TEST_F(StartParamsTest, OkTurnsTheSecondsTickOnAtOnce) {
  StartInAlarmMode();
  RunUntil(At(10, 0, 40));  // past the hold of the gong of the first tick in minute 0
  OpenStartParams();
  start_params().CheckBox_SekTickeinClick(true);
  start_params().Button_OKClick();
  // The running state and the saved one are asked separately, since OK has to change both.
  EXPECT_TRUE(d().Sounds().SecondTickOn());
  EXPECT_TRUE(d().Sounds().SecondTickSaved());
  RunUntil(At(10, 0, 43));
  // OK comes at second 40, so the first tick is due at 41. No restart and no mode change is needed
  // in between.
  EXPECT_EQ(PlayTimes("RSECTICK"),
            (std::vector<std::int64_t>{At(10, 0, 41), At(10, 0, 42), At(10, 0, 43)}));
}

TEST_F(StartParamsTest, TheGongGoesOffAndComesBackWithTheFirstGongSound) {
  v.memory_settings.params.Stundengong = 3;
  StartInAlarmMode();
  OpenStartParams();
  // The box shows on or off but not which sound is set. An OK that rebuilt the field from the box
  // would turn 3 into 1 here.
  start_params().Button_OKClick();
  EXPECT_EQ(d().Settings().Params().Stundengong, 3) << "OK without a click keeps the gong sound";

  OpenStartParams();
  start_params().CheckBox_GongClick(false);
  start_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.Stundengong, 0);
  EXPECT_FALSE(d().Sounds().HourGongOn());
  // Runs past the full hour, when the gong would sound. Both the former sound and the first one
  // are checked, so a fallback to GONG1 would not go unnoticed.
  RunUntil(At(11, 0, 1));
  EXPECT_TRUE(PlayTimes("GONG3").empty());
  EXPECT_TRUE(PlayTimes("GONG1").empty());

  OpenStartParams();
  // Switching off stored 0, so the earlier sound 3 is gone, and switching on again starts with
  // sound 1.
  start_params().CheckBox_GongClick(true);
  start_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.Stundengong, 1);
  EXPECT_TRUE(d().Sounds().HourGongOn());
  RunUntil(At(12, 0, 1));
  // The exact list also rules out a second gong within the hour's first second.
  EXPECT_EQ(PlayTimes("GONG1"), (std::vector<std::int64_t>{At(12, 0, 0)}));
}

TEST_F(StartParamsTest, OkSetsTheCheckMarkOfComputerzeitUebernehmenFromThePcTimeOption) {
  StartInAlarmMode();
  ASSERT_TRUE(d().Face().pc_time_sync_checked);
  OpenStartParams();
  // The option and the check mark in the device are two displays of one setting. OK has to carry
  // the change over in both directions, off here and on again below.
  start_params().CheckBox_PCTimeSyncClick(false);
  start_params().Button_OKClick();
  EXPECT_FALSE(d().Face().pc_time_sync_checked);

  OpenStartParams();
  start_params().CheckBox_PCTimeSyncClick(true);
  start_params().Button_OKClick();
  EXPECT_TRUE(d().Face().pc_time_sync_checked);
}

TEST_F(StartParamsTest, TheStartEntryIsSetOnceWhenAutostartChangedAndNeverOtherwise) {
  StartInAlarmMode();
  OpenStartParams();
  // Another field is changed first, so this OK does store something and still must not touch the
  // start entry.
  start_params().CheckBox_SekTickeinClick(true);
  start_params().Button_OKClick();
  EXPECT_TRUE(v.autostart.run_entry_calls.empty());

  OpenStartParams();
  start_params().CheckBox_AutostartClick(false);
  start_params().Button_OKClick();
  // The list holds both edits' calls: one call, with false for removal. The first OK has added
  // none.
  EXPECT_EQ(v.autostart.run_entry_calls,
            (std::vector<std::pair<std::string, bool>>{{"Tempolaris", false}}));
  EXPECT_EQ(v.memory_settings.params.Autostart, 0);
}

TEST_F(StartParamsTest, AStartEntryThatCannotBeWrittenStopsOkBeforeAnythingIsStored) {
  StartInAlarmMode();
  const LcdFace lcd = d().Face().lcd;
  // Opened through the menu panel, because a failed OK must leave the panel as well as the window
  // in place.
  OpenFromMenuPanel(&Device::ParametereingabeClick);
  // Autostart is 1 beforehand, so clearing it is the change that makes OK write the start entry.
  // The colour is edited too, to show that it is held back along with it.
  start_params().CheckBox_AutostartClick(false);
  start_params().RadioButton_D_gelbClick();
  v.autostart.run_entry_result.write = WriteResult{false, "Tempolaris: Zugriff verweigert"};

  start_params().Button_OKClick();

  EXPECT_EQ(v.autostart.run_entry_calls.size(), 1u);
  EXPECT_EQ(v.window.errors, (std::vector<std::string>{"Tempolaris: Zugriff verweigert"}));
  // The start entry is tried before the record is saved, so its failure leaves the file, the
  // running settings and the LCD as they were.
  EXPECT_EQ(ParameterWrites(), 0u);
  EXPECT_EQ(d().Settings().Params().Autostart, 1);
  EXPECT_EQ(d().Settings().Params().TextColor, kDefaultParameters.TextColor);
  EXPECT_EQ(d().Face().lcd.text_color, lcd.text_color);
  EXPECT_TRUE(Shown(FormId::StartParams));
  EXPECT_TRUE(d().Face().menu_panel_visible);
  // The window's clock is already stopped at this point, although the window stays open.
  EXPECT_FALSE(d().Timer(TimerId::StartParamsClock).Enabled());

  // A folder that cannot be opened is no failure.
  v.autostart.run_entry_result = RunEntryResult{false, WriteResult{}};
  // No box is clicked again: the edits are still in the working copy, and a second OK tries the
  // entry anew and then stores them.
  start_params().Button_OKClick();
  EXPECT_EQ(v.autostart.run_entry_calls.size(), 2u);
  EXPECT_EQ(v.memory_settings.params.Autostart, 0);
  EXPECT_FALSE(Shown(FormId::StartParams));
}

TEST_F(StartParamsTest, ARefusedWriteKeepsTheOldColoursAndTheWindowOpenAndTheNextOkFinishes) {
  StartInAlarmMode();
  const LcdFace lcd = d().Face().lcd;
  OpenStartParams();
  start_params().RadioButton_D_gelbClick();
  // From here the settings file takes no writes; the start entry is not involved, as just a colour
  // was edited.
  v.memory_settings.refuse_writes = true;

  start_params().Button_OKClick();

  ASSERT_EQ(v.window.errors.size(), 1u);
  // The message has to name the file, so that the user knows which one could not be written.
  EXPECT_NE(v.window.errors[0].find(v.memory_settings.file_name), std::string::npos);
  EXPECT_TRUE(Shown(FormId::StartParams));
  EXPECT_FALSE(d().Timer(TimerId::StartParamsClock).Enabled());
  // The running settings stay with what the file holds, and the LCD with them. A refused write
  // must not leave the new colour in one of the two.
  EXPECT_EQ(d().Settings().Params().TextColor, kDefaultParameters.TextColor);
  EXPECT_EQ(d().Face().lcd.text_color, lcd.text_color);

  v.memory_settings.refuse_writes = false;
  // The colour is not chosen again. The window has kept it, and once writing works the same OK
  // stores 1 and recolours the LCD.
  start_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.TextColor, 1);
  EXPECT_EQ(d().Face().lcd.text_color, kLcdTextColors[1]);
  EXPECT_FALSE(Shown(FormId::StartParams));
}

// "Abbr" after a refused OK must not turn the edit into a later save.
TEST(ParamsWindowsRefusedWrite, AbbrAfterItDiscardsTheEditEverywhere) {
  struct Case {
    const char* name;
    bool alarm_window;
    std::function<void(VirtualDevice&)> edit;
    // A pointer to the record's field, so one loop can check the edited value in the working copy
    // and in the file for both windows.
    ParamsField field;
  };
  const Case cases[] = {
      {"seconds tick", false,
       [](VirtualDevice& dev) { dev.windows->start_params.CheckBox_SekTickeinClick(true); },
       &TParameterRecord::StartOpt3},
      {"autostart", false,
       [](VirtualDevice& dev) { dev.windows->start_params.CheckBox_AutostartClick(false); },
       &TParameterRecord::Autostart},
      {"channel box", true,
       [](VirtualDevice& dev) { dev.windows->alarm_params.CheckBox_K1_AlarmClick(2, false); },
       &TParameterRecord::Alarm_K2},
      {"minute step", true,
       [](VirtualDevice& dev) { dev.windows->alarm_params.RadioButton_MinutenIncr01Click(15); },
       &TParameterRecord::Min_Incr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    // Set so that each edit is a real change: channel 2 goes from on to off and the minute step
    // from 5 to 15.
    dev.memory_settings.params.Alarm_K2 = 1;
    dev.memory_settings.params.Min_Incr = 5;
    dev.PowerOn();
    Device& device = *dev.device;
    AlarmParamsForm& alarm = dev.windows->alarm_params;
    StartParamsForm& start = dev.windows->start_params;
    // A copy taken before the edit. A reference would change along with the settings and the
    // comparisons below would prove nothing.
    const TParameterRecord before = device.Settings().Params();
    const auto open = [&] {
      device.Panel_PopUpClick();
      c.alarm_window ? device.Alarmparameter1Click() : device.ParametereingabeClick();
    };
    const auto ok = [&] { c.alarm_window ? alarm.Button_OKClick() : start.Button_OKClick(); };
    const auto cancel = [&] {
      c.alarm_window ? alarm.Button_AbbrechenClick() : start.Button_AbbrechenClick();
    };
    // The start entry lies outside the settings file, so for this one field a refused write leaves
    // a second place to restore.
    const bool entry_edited = c.field == &TParameterRecord::Autostart;

    open();
    c.edit(dev);
    dev.memory_settings.refuse_writes = true;
    ok();
    ASSERT_EQ(dev.window.errors.size(), 1u);
    EXPECT_TRUE(device.FormVisible(c.alarm_window ? FormId::AlarmParams : FormId::StartParams));
    EXPECT_TRUE(SameRecord(device.Settings().Params(), before))
        << "the device runs on what the file holds";
    // The first call writes the new entry, before the record is refused; the second puts the old
    // one back. The other edits don't touch the entry.
    EXPECT_EQ(dev.autostart.run_entry_calls.size(), entry_edited ? 2u : 0u);
    if (entry_edited) {
      EXPECT_EQ(dev.autostart.run_entry_calls.back().second, before.Autostart != 0)
          << "the start entry is put back with the record";
    }

    cancel();
    // Opening again makes a new working copy. An edit left behind in the running settings would
    // show up in it.
    open();
    const TParameterRecord& shown = c.alarm_window ? alarm.WorkingParams : start.WorkingParams;
    EXPECT_EQ(shown.*c.field, before.*c.field) << "shown again as the file holds it";
    cancel();
    // Writing is allowed again before the program ends, because the save at the end could
    // otherwise not bring a leftover edit into the file.
    dev.memory_settings.refuse_writes = false;
    device.Button_Application_EndClick();
    EXPECT_EQ(dev.memory_settings.params.*c.field, before.*c.field) << "\"Ja\" stores no edit";
  }
}

TEST_F(StartParamsTest, AbbrDropsTheCopyAndZurueckOnlyHidesTheWindow) {
  StartInAlarmMode();
  const LcdFace lcd = d().Face().lcd;
  OpenFromMenuPanel(&Device::ParametereingabeClick);
  start_params().RadioButton_D_gelbClick();
  start_params().Button_AbbrechenClick();
  EXPECT_FALSE(Shown(FormId::StartParams));
  EXPECT_FALSE(d().Face().menu_panel_visible);
  EXPECT_FALSE(d().Timer(TimerId::StartParamsClock).Enabled());
  // The LCD never took the colour, so there is nothing to restore on the device.
  EXPECT_EQ(d().Face().lcd.text_color, lcd.text_color);
  EXPECT_EQ(d().Settings().Params().TextColor, kDefaultParameters.TextColor);

  OpenFromMenuPanel(&Device::ParametereingabeClick);
  // Opened again, the window shows the stored colour and not the yellow clicked before.
  EXPECT_EQ(start_params().Face().text_color, kDefaultParameters.TextColor);
  // Unlike "Abbr", this leaves the menu panel open and the window's clock timer running.
  start_params().Zurueck1Click();
  EXPECT_FALSE(Shown(FormId::StartParams));
  EXPECT_TRUE(d().Face().menu_panel_visible);
  EXPECT_TRUE(d().Timer(TimerId::StartParamsClock).Enabled());
  EXPECT_EQ(ParameterWrites(), 0u);
}

// Both windows open at once, each changing its own fields, the gong they
// share, and the backlight key meanwhile: no OK undoes another change.
TEST_F(StartParamsTest, BothWindowsOpenTogetherLoseNoUpdateInEitherOrder) {
  // Each order leaves another window to save last, and the last one holds the older view of what
  // the first has just stored.
  for (const bool start_first : {true, false}) {
    SCOPED_TRACE(start_first ? "start parameters first" : "alarm parameters first");
    VirtualDevice dev;
    dev.memory_settings.params.Stundengong = 3;
    dev.PowerOn();
    Device& device = *dev.device;
    AlarmParamsForm& alarm = dev.windows->alarm_params;
    StartParamsForm& start = dev.windows->start_params;
    // Both windows are opened before any edit, so both start from a record with gong 3 and the
    // backlight on.
    device.Alarmparameter1Click();
    device.ParametereingabeClick();
    alarm.RadioButton_MinutenIncr01Click(15);
    alarm.RadioButton_K2_1Click(6);
    start.RadioButton_D_gelbClick();
    // The gong is the field both windows can change. The alarm window still knows it as 3, and its
    // OK must not bring that back.
    start.CheckBox_GongClick(false);
    // This changes the settings behind both open windows, so neither OK may write back its whole
    // copy.
    device.Button_BackLightClick();

    if (start_first) {
      start.Button_OKClick();
      alarm.Button_OKClick();
    } else {
      alarm.Button_OKClick();
      start.Button_OKClick();
    }

    // The same values must stand in the running settings and in the file. The cast makes both
    // pointers the same type, which the list in the loop needs.
    for (const TParameterRecord* p :
         {&device.Settings().Params(),
          static_cast<const TParameterRecord*>(&dev.memory_settings.params)}) {
      EXPECT_EQ(p->Min_Incr, 15);
      EXPECT_EQ(p->Audio_K2, 6);
      EXPECT_EQ(p->TextColor, 1);
      EXPECT_EQ(p->Stundengong, 0) << "the gong switched off stays off";
      EXPECT_EQ(p->BackLightOn, 0) << "the key's change stays";
    }
    // The running sound must agree with the record, whichever OK came last.
    EXPECT_FALSE(device.Sounds().HourGongOn());
  }
}

TEST_F(StartParamsTest, AGongSoundChosenWhileTheStartWindowIsOpenIsKeptByItsOk) {
  StartInAlarmMode();
  OpenStartParams();
  OpenAlarmParams();
  // The start window was opened earlier and does not know of sound 4. Its OK below must store
  // colour 3 and leave the gong alone, as its own gong box was not clicked.
  alarm_params().RadioButton_Gong1Click(4);
  alarm_params().Button_OKClick();
  start_params().RadioButton_D_gruenClick();
  start_params().Button_OKClick();
  EXPECT_EQ(v.memory_settings.params.Stundengong, 4);
  EXPECT_EQ(v.memory_settings.params.TextColor, 3);
}

}  // namespace
}  // namespace tempolaris::testing
