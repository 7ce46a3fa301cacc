/*
 * Sets the clock of a simulated device by key presses and compares what row 0 shows with what the
 * device clock really holds. Entering the mode takes a snapshot of the time as separate parts; a
 * press changes one part and, if the date exists, sets the clock from all of them. The tests
 * follow that path from stepping and cursor moves through refused dates to leaving by "OK" or a
 * mode key. Tests with a case table build a new device for each case, so no case inherits the
 * time, mode or errors of the one before.
 */
#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// The device clock as row 0 would show it, with no alarm count.
std::string ClockRow(const Device& d) {
  // Formatted from the clock itself, not read from the display, so a test can tell a row that
  // stands still from a clock that runs on.
  return FormatRow0(0, DecodeCivilTime(d.Clock().DeviceTime()));
}

// Clock setting entered from clock mode, without the PC time taken over.
class ClockSetting : public RunningDevice {
 protected:
  // The PC start time has to be in place before power-on, because the device comes up with it and
  // clock setting then starts from that time.
  void Begin(const CivilTime& pc) {
    v.clock.SetPcStart(pc);
    v.PowerOn();
    keys().Mode(kModeSetClock);
  }
};

TEST_F(ClockSetting, FieldsStepAndWrapAndEachPressSetsTheClock) {
  const CivilTime late{2026, 12, 31, 23, 59, 58, 0};
  const CivilTime early{2026, 1, 1, 0, 0, 0, 0};
  struct Case {
    const char* name;
    CivilTime start;
    int field;  // right presses from the hour
    int step;   // +1 up, -1 down
    int presses;
    std::string row0;
  };
  // A field wraps within itself and carries nothing into its neighbour: two presses up from
  // 23:59:58 give 23:59:00, not 00:00:00 of the next day. The year is not symmetric: up from 2100
  // wraps to 2006, but down stops at 2006. From 2004, below that floor, up steps normally to 2005
  // while down lifts the year to 2006.
  const Case cases[] = {
      {"hour up past 23, same date", late, 0, +1, 1, "   00:59:58   31.12.2026"},
      {"hour down from 0", early, 0, -1, 1, "   23:00:00   01.01.2026"},
      {"minute up past 59", late, 1, +1, 1, "   23:00:58   31.12.2026"},
      {"minute down from 0", early, 1, -1, 1, "   00:59:00   01.01.2026"},
      {"second up past 59", late, 2, +1, 2, "   23:59:00   31.12.2026"},
      {"second down from 0", early, 2, -1, 1, "   00:00:59   01.01.2026"},
      {"day up past 31", late, 3, +1, 1, "   23:59:58   01.12.2026"},
      {"day down from 1", early, 3, -1, 1, "   00:00:00   31.01.2026"},
      {"month up past 12", late, 4, +1, 1, "   23:59:58   31.01.2026"},
      {"month down from 1", early, 4, -1, 1, "   00:00:00   01.12.2026"},
      {"year up past 2100", {2100, 6, 15, 12, 0, 0, 0}, 5, +1, 1, "   12:00:00   15.06.2006"},
      {"year down stops at 2006", {2006, 6, 15, 12, 0, 0, 0}, 5, -1, 2, "   12:00:00   15.06.2006"},
      {"year down from below 2006",
       {2004, 6, 15, 12, 0, 0, 0},
       5,
       -1,
       1,
       "   12:00:00   15.06.2006"},
      {"year up from below 2006", {2004, 6, 15, 12, 0, 0, 0}, 5, +1, 1, "   12:00:00   15.06.2005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev(c.start);
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeSetClock);
    k.Right(c.field);
    for (int i = 0; i < c.presses; ++i) {
      c.step > 0 ? k.Up() : k.Down();
    }
    EXPECT_EQ(dev.Row0(), c.row0);
    // Row and clock must agree after the last press, since a press that changed only the display
    // would pass the check above.
    EXPECT_EQ(ClockRow(*dev.device), c.row0);
    EXPECT_EQ(dev.device->Clock().DeviceTime() % 1000, 0);
    EXPECT_TRUE(dev.window.errors.empty());
  }
}

TEST_F(ClockSetting, CursorWalksTheFieldsWithoutWrapping) {
  Begin({2026, 12, 15, 10, 0, 30, 0});
  struct Move {
    bool right;
    int column;
    int width;
    EditField field;
  };
  // Columns are positions in the text of row 0, so the steps jump over the colons, the gap before
  // the date and the dots. The first and the seventh move push against the ends and must leave the
  // cursor on the hour and on the year.
  const Move walk[] = {
      {false, 3, kCursorWidth2, EditField::Hour},  {true, 6, kCursorWidth2, EditField::Minute},
      {true, 9, kCursorWidth2, EditField::Second}, {true, 14, kCursorWidth2, EditField::Day},
      {true, 17, kCursorWidth2, EditField::Month}, {true, 20, kCursorWidth4, EditField::Year},
      {true, 20, kCursorWidth4, EditField::Year},  {false, 17, kCursorWidth2, EditField::Month},
  };
  // The cursor stands on the hour before any key is pressed. A column is 17 wide and the row
  // begins at 54, so column 3 lies at 54 + 51 = 105.
  EXPECT_EQ(d().Face().cursor.left, 54 + 17 * 3);
  for (const Move& m : walk) {
    m.right ? keys().Right() : keys().Left();
    EXPECT_EQ(d().Editors().CursorCol(), m.column);
    EXPECT_EQ(d().Face().cursor.left, 54 + 17 * m.column);
    EXPECT_EQ(d().Face().cursor.width, m.width);
    EXPECT_EQ(d().Editors().SelectedField(), m.field);
  }
}

TEST_F(ClockSetting, ImpossibleDateIsRefusedUntilTheKeysMakeItValid) {
  struct Case {
    const char* name;
    CivilTime start;
    int field;
    int step;
    std::string row0_kept;
    std::string row0_valid_again;  // after one more press the same way
  };
  // The refused value stays in the parts although row 0 and the clock keep the old date, and the
  // next press steps on from it. Down from 1 April wraps to 31, which is refused, then gives 30.
  // Up from 31 March makes 31 April, refused, then 31 May. If a refusal reset the parts, the
  // second press would run into the same impossible date again.
  const Case cases[] = {
      {"31 April",
       {2026, 4, 1, 10, 0, 0, 0},
       3,
       -1,
       "   10:00:00   01.04.2026",
       "   10:00:00   30.04.2026"},
      {"the month makes the day impossible",
       {2026, 3, 31, 10, 0, 0, 0},
       4,
       +1,
       "   10:00:00   31.03.2026",
       "   10:00:00   31.05.2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev(c.start);
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeSetClock);
    k.Right(c.field);
    // No time is advanced between here and the comparison, so the clock must match to the
    // millisecond.
    const DeviceTimeMs before = dev.device->Clock().DeviceTime();
    c.step > 0 ? k.Up() : k.Down();
    EXPECT_EQ(dev.window.errors.size(), 1u);
    EXPECT_EQ(dev.Row0(), c.row0_kept);
    EXPECT_EQ(dev.device->Clock().DeviceTime(), before);
    c.step > 0 ? k.Up() : k.Down();
    EXPECT_EQ(dev.Row0(), c.row0_valid_again);
    EXPECT_EQ(ClockRow(*dev.device), c.row0_valid_again);
    // Still one error in total: the press that made the date valid again reported nothing.
    EXPECT_EQ(dev.window.errors.size(), 1u);
  }
}

// Left with an impossible date in the parts, the entry still finishes and the
// clock keeps the last valid time.
TEST_F(ClockSetting, LeavingWithAnImpossibleDateFinishesWithoutASecondError) {
  struct Case {
    const char* how;
    int key;  // 0: "OK"
    std::uint8_t mode;
  };
  const Case cases[] = {{"alarm key", kModeAlarm, kModeAlarm},
                        {"clock key", kModeClock, kModeClock},
                        {"entry key", kModeAlarmEntry, kModeAlarmEntry},
                        {"OK", 0, kModeClock}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    VirtualDevice dev(CivilTime{2026, 4, 1, 10, 0, 0, 0});
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeSetClock);
    // This accepted press moves the clock off its start time, so the 11:00:00 expected below shows
    // that the last valid setting is kept, not the time from before the entry.
    k.Up();  // 11:00:00
    k.Right(3);
    k.Down();  // 31 April, refused
    ASSERT_EQ(dev.window.errors.size(), 1u);
    c.key == 0 ? k.Ok() : k.Mode(c.key);
    // The count is still the one from the refused press; leaving does not report the bad date
    // again.
    EXPECT_EQ(dev.window.errors.size(), 1u);
    EXPECT_EQ(dev.device->Editors().Modus(), c.mode);
    EXPECT_TRUE(dev.device->Face().ModeLedLit(c.mode));
    EXPECT_EQ(ClockRow(*dev.device), "   11:00:00   01.04.2026");
    // The rows are compared only where the device returns to showing the time. For alarm entry the
    // clock comparison above has to do.
    if (c.mode != kModeAlarmEntry) {
      EXPECT_EQ(dev.Row1(), kNoAlarmRow) << "the entry wrote its rows";
      EXPECT_EQ(dev.Row0(), "   11:00:00   01.04.2026");
    }
  }
}

TEST_F(ClockSetting, EachPressSetsTheClockToTheShownParts) {
  Begin({2026, 12, 15, 10, 0, 30, 0});
  v.AdvanceBy(5000);
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026") << "row 0 stands still";
  EXPECT_EQ(ClockRow(d()), "   10:00:35   15.12.2026") << "while the clock runs";
  // Two presses to the right reach the seconds. Stepping up works on the shown 30 and gives 31,
  // not on the running 35, which would give 36.
  keys().Right(2);
  keys().Up();
  EXPECT_EQ(v.Row0(), "   10:00:31   15.12.2026");
  EXPECT_EQ(ClockRow(d()), "   10:00:31   15.12.2026") << "the seconds since entry are dropped";
}

// "OK" forgets the hour last seen, so the next tick at minute 0 gongs even in
// the hour the clock was in; at another minute nothing sounds.
TEST_F(ClockSetting, OkKeepsTheSetTimeAndGongsAtTheNextTickOfMinuteZero) {
  struct Case {
    const char* name;
    int field;  // right presses from the hour, then one up
    std::size_t gongs;
    std::string row0_later;  // 31 s on, past the display refresh
  };
  // The mode is entered at 10:00:40. One hour up sets 11:00:40, the next tick makes 11:00:41 and
  // gongs, and 30 s later the row reads 11:01:11. One second up sets 10:00:41, so that case ends a
  // second later, at 10:01:12. One minute up sets 10:01:40, whose next tick is not in minute 0.
  const Case cases[] = {
      {"another hour, minute 0", 0, 1, "   11:01:11   15.12.2026"},
      {"the same hour, minute 0", 2, 1, "   10:01:12   15.12.2026"},
      {"minute 1", 1, 0, "   10:02:11   15.12.2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    dev.AdvanceBy(At(10, 0, 40));
    Keys k{*dev.device};
    k.Mode(kModeSetClock);
    k.Right(c.field);
    k.Up();
    k.Ok();
    const Device& d = *dev.device;
    // "OK" must uncouple the clock from the PC, or the refresh during the last 30 s would replace
    // the time set by hand.
    EXPECT_FALSE(d.Face().pc_time_sync_checked);
    EXPECT_TRUE(d.Clock().ClockSetByHand());
    EXPECT_EQ(d.Editors().Modus(), kModeAlarm);
    EXPECT_TRUE(d.Face().ModeLedLit(kModeAlarm));
    EXPECT_FALSE(d.Face().ModeLedLit(kModeSetClock));
    EXPECT_EQ(d.Face().pressed_mode_key, kModeSetClock) << "no key changed";
    EXPECT_FALSE(d.Face().cursor.visible);
    EXPECT_FALSE(d.Face().alarm_set_enabled);
    // Counted only now because the first tick after the start at 10:00:30 has already gonged once.
    const std::size_t gongs = dev.sound.Plays("GONG1").size();
    dev.AdvanceBy(1000);
    const std::vector<SoundEvent> gonged = dev.sound.Plays("GONG1");
    EXPECT_EQ(gonged.size(), gongs + c.gongs);
    if (c.gongs != 0) {
      // Sound times follow the scheduler, not the device clock, so this is 10:00:41 even where the
      // device now shows 11:00:41.
      EXPECT_EQ(gonged.back().at_ms, At(10, 0, 41)) << "at the next tick";
    }
    dev.AdvanceBy(30000);  // the refresh follows the PC only when coupled
    EXPECT_EQ(dev.Row0(), c.row0_later);
  }
}

// Clock setting begun from alarm entry: "OK" goes back there, finds no cursor
// key used in the fresh entry, and so returns to alarm mode.
TEST_F(ClockSetting, OkBackToAlarmEntryEndsInAlarmMode) {
  StartInAlarmMode();
  keys().Mode(kModeAlarmEntry);
  keys().Mode(kModeSetClock);
  keys().Up();
  const std::int64_t before = v.scheduler.Now();
  keys().Ok();
  // The whole second passes inside the "OK" call itself, while row 1 shows the message checked
  // below.
  EXPECT_EQ(v.scheduler.Now() - before, 1000);
  EXPECT_EQ(d().Editors().Modus(), kModeAlarm);
  // The literal is split after the escape because the c that follows is a hex digit and would
  // otherwise be read as part of it.
  EXPECT_EQ(v.Row1(),
            "      zur\xFC"
            "ck            ");
}

TEST_F(ClockSetting, CursorKeysDoNothingInClockAndAlarmMode) {
  for (int mode : {kModeClock, kModeAlarm}) {
    VirtualDevice dev;
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(mode);
    // Taken after the mode key and with no time advanced afterwards, so a difference below can
    // only come from the cursor keys.
    const std::string row0 = dev.Row0(), row1 = dev.Row1();
    const DeviceTimeMs time = dev.device->Clock().DeviceTime();
    const int left = dev.device->Face().cursor.left;
    k.Right();
    k.Up();
    k.Down();
    k.Left();
    EXPECT_EQ(dev.Row0(), row0) << mode;
    EXPECT_EQ(dev.Row1(), row1) << mode;
    EXPECT_EQ(dev.device->Clock().DeviceTime(), time) << mode;
    EXPECT_EQ(dev.device->Face().cursor.left, left) << mode;
  }
}

}  // namespace
}  // namespace tempolaris::testing
