/*
 * Presses the mode keys of a whole device in virtual time and checks what the face, the editors,
 * the timers and the sounds make of it. The fixture fills the stored settings, which have to be in
 * place before the device is powered on. Tests with a table of cases build a VirtualDevice for
 * each case and copy the alarm table into it, so that no case inherits the mode, clock or timers
 * of the one before.
 */
#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// Two stored alarms, 10:30 on channel 2 ("Tablette 1") and 12:00.
class ModeKeys : public RunningDevice {
 protected:
  // Fills the stored settings without starting the device, so a test can still change them first,
  // as the one without alarms does.
  void SetUp() override {
    v.memory_settings.table[1] = SetAlarm(10, 30, 2, 5);
    v.memory_settings.table[2] = SetAlarm(12, 0, 1, 3);
  }
};

// The buttons to choose and delete an alarm are switched on by alarm entry and off by the clock
// key, while clock setting leaves them as it finds them: off when entered from alarm mode, on when
// entered from alarm entry.
TEST_F(ModeKeys, EachModeSetsKeysLedsRowAndCursor) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // pressed after a start in alarm mode
    bool choose, remove, set;
    std::string row1;
    bool cursor_visible;
    int cursor_left, cursor_top;
    bool blinking;
  };
  const std::string alarm = "   10:30 Tablette 1";
  // The cursor's left edge is 54 at column 0 plus 17 for each column, so the hour at column 3
  // gives 54 + 51 = 105. The top is 70 for row 0 and 101 for row 1. The blinker's timer does not
  // follow the cursor's visibility: it is armed in clock mode too, and still after a return to
  // alarm mode.
  const Case cases[] = {
      {"clock", {1}, false, false, false, "Alarm-Modus ist aus", false, 0, 0, true},
      {"alarm", {2}, false, false, false, alarm, false, 0, 0, false},
      {"alarm from clock", {1, 2}, false, false, false, alarm, false, 0, 0, true},
      {"set clock", {3}, false, false, true, alarm, true, 54 + 17 * 3, 70, true},
      {"set clock from entry", {4, 3}, true, true, true, alarm, true, 54 + 17 * 3, 70, true},
      {"alarm entry", {4}, true, true, true, "K1 10:05 ", true, 54, 101, true},
      {"clock from entry", {4, 1}, false, false, false, "Alarm-Modus ist aus", false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    dev.memory_settings.table = v.memory_settings.table;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    Keys k{*dev.device};
    for (int key : c.keys) {
      k.Mode(key);
    }
    const Device& d = *dev.device;
    const int mode = c.keys.back();
    EXPECT_EQ(d.Editors().Modus(), mode);
    // The previous mode is the key before the last one, or the alarm mode of the start if just one
    // key was pressed.
    EXPECT_EQ(d.Editors().PrevModus(), c.keys.size() > 1 ? c.keys[c.keys.size() - 2] : kModeAlarm);
    EXPECT_EQ(d.Face().pressed_mode_key, mode);
    EXPECT_EQ(d.Face().alarm_choose_enabled, c.choose);
    EXPECT_EQ(d.Face().alarm_delete_enabled, c.remove);
    EXPECT_EQ(d.Face().alarm_set_enabled, c.set);
    for (int m = 1; m <= kModeCount; ++m) {
      EXPECT_EQ(d.Face().ModeLedLit(m), m == mode) << "LED " << m;
    }
    EXPECT_EQ(dev.Row1(), c.row1);
    EXPECT_EQ(d.Face().cursor.visible, c.cursor_visible);
    // With the cursor hidden its place is not compared, so the zeros in those rows state nothing.
    if (c.cursor_visible) {
      EXPECT_EQ(d.Face().cursor.left, c.cursor_left);
      EXPECT_EQ(d.Face().cursor.top, c.cursor_top);
    }
    EXPECT_EQ(dev.scheduler.Armed(TimerId::Cursorblinker), c.blinking);
  }
}

TEST_F(ModeKeys, WithoutAlarmsEveryModeButEntrySaysSo) {
  v.memory_settings.table.clear();
  StartInAlarmMode();
  for (int mode : {1, 2, 3}) {
    keys().Mode(mode);
    EXPECT_EQ(v.Row1(), kNoAlarmRow) << mode;
  }
  keys().Mode(4);
  EXPECT_EQ(v.Row1(), "K1 10:05 ") << "a fresh entry in the first record";
}

// A channel LED's sound holds the seconds tick for 6 s. The clock and alarm
// keys end the hold; the editors keep it, which is heard once "OK" takes
// alarm entry back to alarm mode without a mode key.
TEST_F(ModeKeys, ClockAndAlarmKeysEndTheGongHoldEditorsKeepIt) {
  struct Case {
    const char* name;
    std::vector<int> keys;  // pressed 2.5 s after the start, right after the LED
    bool ok;                // then "OK"
    std::int64_t first_tick;
  };
  // The tick falls on whole seconds. After the press at 2.5 s the next one is due at 3 s; held
  // until 8.5 s, the first to be heard is the one at 9 s.
  const Case cases[] = {
      {"clock", {kModeClock}, false, 3000},
      {"alarm", {kModeAlarm}, false, 3000},
      {"alarm entry", {kModeAlarmEntry}, true, 9000},
      {"clock setting, then alarm entry", {kModeSetClock, kModeAlarmEntry}, true, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    dev.memory_settings.table = v.memory_settings.table;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.memory_settings.params.Stundengong = 0;
    dev.PowerOn();
    dev.AdvanceBy(2500);
    Keys k{*dev.device};
    dev.device->Panel_LED_KClick(1);  // holds the tick until 8.5 s
    for (int key : c.keys) {
      k.Mode(key);
    }
    if (c.ok) {
      k.Ok();
      // Had "OK" not left alarm entry, the first tick would say nothing about the hold, so the
      // case stops here.
      ASSERT_TRUE(dev.device->Face().ModeLedLit(kModeAlarm));
    }
    // Runs to 10 s after the start, whatever virtual time the keys have used up.
    dev.AdvanceBy(10000 - dev.scheduler.Now());
    std::vector<std::int64_t> ticks;
    for (const SoundEvent& e : dev.sound.Plays("RSECTICK")) {
      // Leaves out the ticks from before the LED was pressed, which would otherwise come first in
      // the list.
      if (e.at_ms > 2500) {
        ticks.push_back(e.at_ms);
      }
    }
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), c.first_tick);
  }
}

// Leaving clock setting: with the PC time ticked row 0 and the clock return to
// the PC at once; without it the set time stays and runs on, shown at once
// where a later step writes row 0, else after the saved row until the next tick.
TEST_F(ModeKeys, LeavingClockSettingRestoresRow0OrThePcTime) {
  struct Case {
    bool coupled;
    int key;
    std::string row0_at_once;
    std::string row0_a_second_later;
  };
  // All cases start at 10:00:30, enter clock setting at 10:00:40, set the hour to 11 and leave 5 s
  // later. The PC then stands at 10:00:45 and the set clock, which ran on behind the still row, at
  // 11:00:45. The uncoupled alarm key first shows the saved 10:00:40, and 11:00:46 with the next
  // tick.
  const Case cases[] = {
      {true, kModeAlarm, "02 10:00:45   15.12.2026", "02 10:00:46   15.12.2026"},
      {true, kModeClock, "02 10:00:45   15.12.2026", "02 10:00:46   15.12.2026"},
      {false, kModeAlarm, "02 10:00:40   15.12.2026", "02 11:00:46   15.12.2026"},
      {false, kModeClock, "02 11:00:45   15.12.2026", "02 11:00:46   15.12.2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coupled << "/" << c.key);
    VirtualDevice dev;
    dev.memory_settings.table = v.memory_settings.table;
    if (c.coupled) {
      dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    }
    dev.PowerOn();
    Keys k{*dev.device};
    // Without the two start options the device is brought to alarm mode by its key, so that both
    // kinds enter clock setting from the same mode.
    if (!c.coupled) {
      k.Mode(kModeAlarm);
    }
    dev.AdvanceBy(10000);
    k.Mode(kModeSetClock);
    ASSERT_EQ(dev.Row0(), "02 10:00:40   15.12.2026");
    k.Up();  // the hour
    ASSERT_EQ(dev.Row0(), "02 11:00:40   15.12.2026");
    dev.AdvanceBy(5000);
    EXPECT_EQ(dev.Row0(), "02 11:00:40   15.12.2026") << "row 0 stands still while setting";
    k.Mode(c.key);
    EXPECT_EQ(dev.Row0(), c.row0_at_once);
    dev.AdvanceBy(1000);
    EXPECT_EQ(dev.Row0(), c.row0_a_second_later);
  }
}

// "OK" goes back to the previous mode, and the second press has made that clock setting itself.
// The cursor is moved off the hour beforehand, since otherwise column 3 would not show that
// setting began anew.
TEST_F(ModeKeys, ClockSettingKeyTwiceMakesOkBeginSettingAnew) {
  v.PowerOn();
  keys().Mode(kModeSetClock);
  keys().Right(2);
  keys().Mode(kModeSetClock);
  EXPECT_EQ(d().Editors().PrevModus(), kModeSetClock);
  keys().Right(2);
  keys().Ok();
  EXPECT_EQ(d().Editors().Modus(), kModeSetClock);
  EXPECT_EQ(d().Editors().CursorCol(), 3) << "the cursor is back under the hour";
  EXPECT_TRUE(d().Face().cursor.visible);
}

// A star is added for each key the mouse passes and none is taken away on the way to the next. The
// captions are indexed by the key's number, so entry 0 stays empty.
TEST_F(ModeKeys, HoverStarsStayUntilTheBarePanel) {
  v.PowerOn();
  d().SpeedButton_Uhr_ModusMouseMove(2);
  d().SpeedButton_Uhr_ModusMouseMove(4);
  EXPECT_EQ(d().Face().mode_key_captions, (std::array<std::string, 5>{"", "", "*", "", "*"}));
  d().Panel2MouseMove();
  EXPECT_EQ(d().Face().mode_key_captions, (std::array<std::string, 5>{}));
}

}  // namespace
}  // namespace tempolaris::testing
