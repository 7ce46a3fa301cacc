/*
 * Runs a whole device against fake host, settings, window, sound, autostart and instance lock, and
 * checks what starting it and ending it with SaveAndExit do. A test first fills the fakes with
 * stored parameters, alarms or refusals, because the start reads them; then it powers the device
 * on and compares both the device's state and what the fakes recorded. Time passes only when a
 * test advances it, so clock rows can be compared as exact text. Table-driven tests build a new
 * VirtualDevice per case, so nothing carries over unless a test copies it across on purpose.
 */
#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"
#include "fake/virtual_platform.h"

namespace tempolaris {
namespace {

using testing::RecordingAutostart;
using testing::SetAlarm;
using testing::VirtualDevice;

TEST(PowerOn, FirstStartShowsThePcTimeAndNoAlarms) {
  // The 250 ms are there to be lost: the device time checked below must come out as 10:00:30 with
  // 0 ms.
  VirtualDevice v(CivilTime{2026, 12, 15, 10, 0, 30, 250});
  v.PowerOn();
  const Device& d = *v.device;

  EXPECT_EQ(d.Settings().DataDir(), "/home/anna/.config/Tempolaris");
  EXPECT_EQ(d.Settings().IniFileName(), "/home/anna/.config/Tempolaris/Tempolaris.ini");
  EXPECT_EQ(v.memory_settings.file_name, d.Settings().IniFileName());
  EXPECT_EQ(v.host.made_folders, std::vector<std::string>{"/home/anna/.config/Tempolaris"});
  // Comparing the whole vector fixes the order as well as the content, so an additional write
  // during the start fails here too.
  EXPECT_EQ(v.memory_settings.writes, (std::vector<std::string>{"Last start 1", "Last run"}));
  EXPECT_EQ(v.autostart.created, 1);

  EXPECT_EQ(d.Editors().Modus(), 1);
  // The three leading columns belong to the alarm count: blank with an empty table, "01 " or "02 "
  // in the tests that store one or two alarms.
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026");
  EXPECT_EQ(v.Row1(), "  Keine Alarme          ");
  EXPECT_EQ(d.Face().pressed_mode_key, 1);
  EXPECT_FALSE(d.Face().alarm_set_enabled);
  EXPECT_FALSE(d.Face().pc_time_sync_checked);
  EXPECT_EQ(DecodeCivilTime(d.Clock().DeviceTime()), (CivilTime{2026, 12, 15, 10, 0, 30, 0}))
      << "the device clock takes the PC time without its milliseconds";

  EXPECT_EQ(d.Face().lcd.text_color, 0xFFFFFFu);
  EXPECT_EQ(d.Face().lcd.background_color, 0xFF8080u);
  EXPECT_EQ(d.Face().mode_leds[1], kModeLedOnColorBlue);
  // LED 1 is lit for mode 1, so the loop starts at 2; the streamed index tells which LED failed.
  for (int m = 2; m <= 4; ++m) {
    EXPECT_EQ(d.Face().mode_leds[m], kModeLedOffColorBlue) << m;
  }
  EXPECT_TRUE(v.scheduler.Armed(TimerId::Timer1));
  EXPECT_TRUE(v.scheduler.Armed(TimerId::LedTest));
  EXPECT_FALSE(v.scheduler.Armed(TimerId::Cursorblinker));
  EXPECT_FALSE(d.Shell().FirstPaintPending());
  EXPECT_TRUE(v.window.errors.empty());
  EXPECT_FALSE(d.EndRequested());
}

// A window shown late: the ticks before its first paint only move the clock.
TEST(PowerOn, TicksBeforeTheFirstPaintOnlyAdvanceTheClock) {
  // Two seconds before the hour, so that advancing by 4000 ms crosses 10:00:00 and ends at
  // 10:00:02.
  VirtualDevice v(CivilTime{2026, 12, 15, 9, 59, 58, 0});
  // Second tick, an alarm at 10:00 and both start options are all switched on, so the silence
  // checked below can come only from the missing paint and not from a disabled feature.
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.table[1] = SetAlarm(10, 0);
  v.memory_settings.params.StartOpt1 = v.memory_settings.params.StartOpt2 = 1;
  // Creation and paint are called separately here; after PowerOn the first paint is already done
  // and this in-between state could not be seen.
  v.device->FormCreate();
  const DeviceTimeMs created = v.device->Clock().DeviceTime();
  v.AdvanceBy(4000);  // past 10:00:00 and the alarm's start seconds
  EXPECT_EQ(v.device->Clock().DeviceTime() - created, 4000);
  EXPECT_EQ(v.Row0(), "");
  // The start mode is not entered at creation: Modus stays 0 until the first paint, although the
  // options ask for mode 2.
  EXPECT_EQ(v.device->Editors().Modus(), 0);
  EXPECT_TRUE(v.sound.events.empty()) << "no tick, no gong";
  EXPECT_FALSE(v.device->Alarms().AlarmRinging());
  v.device->FormPaint();
  // The paint itself fills the row, with the time that went on underneath, and no further tick is
  // needed for it.
  EXPECT_EQ(v.Row0(), "01 10:00:02   15.12.2026");
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "01 10:00:03   15.12.2026");
  // The hour passed before the paint, yet the gong is not lost: it sounds once, on the tick that
  // shows 10:00:03.
  EXPECT_EQ(v.sound.Plays("GONG1").size(), 1u) << "the first tick after the paint";
}

TEST(PowerOn, ChoosesTheDataFolder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string home;
    bool refuse;
    std::string expected;
  };
  // The rows give the order of choice: APPDATA, then an absolute XDG_CONFIG_HOME, then .config
  // below the home folder, then the current folder. The last one is used as it is, with no
  // Tempolaris folder added. The trailing slash in "/x/conf/" must not be doubled in the result.
  const Case cases[] = {
      {"APPDATA first",
       {{"APPDATA", "/data/a"}, {"XDG_CONFIG_HOME", "/x"}},
       "/h",
       false,
       "/data/a/Tempolaris"},
      {"XDG_CONFIG_HOME", {{"XDG_CONFIG_HOME", "/x/conf/"}}, "/h", false, "/x/conf/Tempolaris"},
      {"relative XDG ignored", {{"XDG_CONFIG_HOME", "conf"}}, "/h", false, "/h/.config/Tempolaris"},
      {"home", {}, "/h", false, "/h/.config/Tempolaris"},
      {"no home: never the root", {}, "", false, "/cwd"},
      {"home is the root", {}, "/", false, "/cwd"},
      {"folder cannot be made", {}, "/h", true, "/cwd"},
  };
  for (const Case& c : cases) {
    VirtualDevice v;
    v.host.env = c.env;
    v.host.home = c.home;
    v.host.current_dir = "/cwd";
    if (c.refuse) {
      // This must be the very folder the home rule picks for "/h"; refusing another path would
      // leave the fallback to "/cwd" untested.
      v.host.refused_folders.insert("/h/.config/Tempolaris");
    }
    v.PowerOn();
    EXPECT_EQ(v.device->Settings().DataDir(), c.expected) << c.name;
    EXPECT_EQ(v.device->Settings().IniFileName(), c.expected + "/Tempolaris.ini") << c.name;
  }
}

TEST(PowerOn, StartModeNeedsBothStartOptions) {
  struct Case {
    int opt1, opt2, modus;
    bool synced;
  };
  // StartOpt1 alone takes the PC time but stays in mode 1, StartOpt2 alone changes nothing, and
  // only both together lead to mode 2. The sync mark therefore follows opt1 in all four rows.
  const Case cases[] = {{0, 0, 1, false}, {0, 1, 1, false}, {1, 0, 1, true}, {1, 1, 2, true}};
  for (const Case& c : cases) {
    VirtualDevice v;
    v.memory_settings.params.StartOpt1 = static_cast<std::uint8_t>(c.opt1);
    v.memory_settings.params.StartOpt2 = static_cast<std::uint8_t>(c.opt2);
    v.PowerOn();
    EXPECT_EQ(v.device->Editors().Modus(), c.modus) << c.opt1 << c.opt2;
    EXPECT_EQ(v.device->Editors().PrevModus(), c.modus);
    EXPECT_EQ(v.device->Face().pressed_mode_key, c.modus);
    EXPECT_EQ(v.device->Face().mode_leds[c.modus], kModeLedOnColorBlue);
    EXPECT_EQ(v.device->Face().pc_time_sync_checked, c.synced);
  }
}

TEST(PowerOn, RepairsParametersOutOfRange) {
  struct Case {
    const char* field;
    // A pointer to member lets one table cover different fields; it works because the fields
    // listed are all std::uint8_t.
    std::uint8_t TParameterRecord::*member;
    std::uint8_t stored;
    std::uint8_t repaired;
  };
  // A bad value is replaced by the field's default, not moved to the nearest limit: AnzAutoQuit 11
  // becomes 36 although 12 is valid, and BkgColor 3 becomes 2 although 1 is valid too. The default
  // may differ between sister fields, as Audio_K3 falls back to 3 and Audio_K1 to 1. Values at the
  // edge, such as TextColor 5, stay, and Stundengong 9 is not repaired.
  const Case cases[] = {
      {"TextColor 0", &TParameterRecord::TextColor, 0, 4},
      {"TextColor 5", &TParameterRecord::TextColor, 5, 5},
      {"TextColor 6", &TParameterRecord::TextColor, 6, 4},
      {"BkgColor 3", &TParameterRecord::BkgColor, 3, 2},
      {"BkgColor 1", &TParameterRecord::BkgColor, 1, 1},
      {"AnzAutoQuit 11", &TParameterRecord::AnzAutoQuit, 11, 36},
      {"AnzAutoQuit 12", &TParameterRecord::AnzAutoQuit, 12, 12},
      {"AnzAutoQuit 37", &TParameterRecord::AnzAutoQuit, 37, 36},
      {"Min_Incr 10", &TParameterRecord::Min_Incr, 10, 5},
      {"Min_Incr 15", &TParameterRecord::Min_Incr, 15, 15},
      {"Audio_K3 0", &TParameterRecord::Audio_K3, 0, 3},
      {"Audio_K3 9", &TParameterRecord::Audio_K3, 9, 3},
      {"Audio_K3 7", &TParameterRecord::Audio_K3, 7, 7},
      {"Audio_K1 255", &TParameterRecord::Audio_K1, 255, 1},
      {"Alarm_anz 10", &TParameterRecord::Alarm_anz, 10, 24},
      {"Alarm_anz 12", &TParameterRecord::Alarm_anz, 12, 12},
      {"Altxt_anz 0", &TParameterRecord::Altxt_anz, 0, 24},
      {"Altxt_anz 8", &TParameterRecord::Altxt_anz, 8, 8},
      {"Stundengong 9 kept", &TParameterRecord::Stundengong, 9, 9},
  };
  for (const Case& c : cases) {
    VirtualDevice v;
    // The dot binds tighter than .*, so this reads as params.*(c.member) and needs no parentheses.
    v.memory_settings.params.*c.member = c.stored;
    v.PowerOn();
    EXPECT_EQ(v.device->Settings().Params().*c.member, c.repaired) << c.field;
  }
}

TEST(PowerOn, TakesTheSecondsTickAndGongFromTheParameters) {
  VirtualDevice v;
  v.memory_settings.params.StartOpt3 = 1;
  // The gong sounds with untouched parameters in the late-paint test, so 0 is the value that shows
  // the parameter is obeyed.
  v.memory_settings.params.Stundengong = 0;
  v.PowerOn();
  EXPECT_TRUE(v.device->Sounds().SecondTickOn());
  EXPECT_TRUE(v.device->Sounds().SecondTickSaved());
  EXPECT_FALSE(v.device->Sounds().HourGongOn());
}

TEST(PowerOn, RepairsAlarmSlots) {
  struct Case {
    const char* name;
    TAlarmRecord stored;
    bool kept;
    std::int32_t time_sort;  // expected when kept
  };
  TAlarmRecord not_set = SetAlarm(7, 0, 2);
  not_set.IsSet = 0;
  // TimeSort is the minute of the day, hour * 60 + minute, so 07:00 gives 420 and 09:15 gives 555.
  // A stored key above 1440 drops the alarm; a key up to 1440 is only recomputed, which turns 1440
  // at 00:00 into 0 and the wrong 3 into 555.
  TAlarmRecord key_1500 = SetAlarm(7, 0);
  key_1500.TimeSort = 1500;
  TAlarmRecord key_1440 = SetAlarm(0, 0);
  key_1440.TimeSort = 1440;
  TAlarmRecord wrong_key = SetAlarm(9, 15);
  wrong_key.TimeSort = 3;
  TAlarmRecord hour_24 = SetAlarm(7, 0);
  hour_24.Hour = 24;
  TAlarmRecord minute_60 = SetAlarm(7, 0);
  minute_60.Minute = 60;
  TAlarmRecord triggered = SetAlarm(8, 0);
  triggered.Triggered = 1;
  const Case cases[] = {
      {"valid", SetAlarm(7, 0), true, 420},
      {"IsSet 0", not_set, false, 0},
      {"TimeSort 1500", key_1500, false, 0},
      {"TimeSort exactly 1440 survives, recomputed", key_1440, true, 0},
      {"TimeSort recomputed", wrong_key, true, 555},
      {"hour 24", hour_24, false, 0},
      {"minute 60", minute_60, false, 0},
      {"Triggered cleared", triggered, true, 480},
  };
  for (const Case& c : cases) {
    VirtualDevice v;
    // Stored in slot 5 but expected in slot 1: the start moves the alarms that are kept to the
    // front of the table.
    v.memory_settings.table[5] = c.stored;
    v.PowerOn();
    const TAlarmRecord& first = v.device->Alarms().AlarmTable()[1];
    // Only a set alarm that will not ring is worth a word.
    const bool dropped = !c.kept && c.stored.IsSet;
    EXPECT_EQ(v.window.errors.size(), dropped ? 1u : 0u) << c.name;
    if (c.kept) {
      EXPECT_EQ(v.device->Alarms().AlarmCount(), 1) << c.name;
      EXPECT_EQ(first.TimeSort, c.time_sort) << c.name;
      EXPECT_EQ(first.Triggered, 0) << c.name;
    } else {
      EXPECT_EQ(v.device->Alarms().AlarmCount(), 0) << c.name;
      bool found_repair_with_channel = false;
      // Slots count from 1. The loop covers the whole table because a dropped alarm must leave no
      // set record anywhere, and the slot its repaired record ends up in is not part of the rule.
      for (int i = 1; i <= kAlarmSlots; ++i) {
        const TAlarmRecord& r = v.device->Alarms().AlarmTable()[i];
        EXPECT_FALSE(r.IsSet) << c.name;
        EXPECT_EQ(r.TimeSort, kRepairedTimeSort) << c.name;
        EXPECT_EQ(r.Active, 0) << c.name;
        found_repair_with_channel |= r.Channel == c.stored.Channel;
      }
      EXPECT_TRUE(found_repair_with_channel) << c.name << ": the channel is kept";
    }
  }
}

// The user learns which alarms will not ring, to enter them again; a stray
// record whose time is in the table was entered again already.
TEST(PowerOn, NamesTheSetAlarmsItCouldNotTakeInOneMessage) {
  VirtualDevice v;
  TAlarmRecord lost_hour = SetAlarm(7, 5, 2, 1);
  lost_hour.Hour = kUnreadableAlarmTime;
  v.memory_settings.table[1] = lost_hour;
  v.memory_settings.table[2] = SetAlarm(12, 0, 1, 13);
  // 08:15 has no counterpart in the table and is reported, while 12:00 equals the alarm in slot 2
  // and is left out. Neither is added to the table, so the count stays 1.
  v.memory_settings.strays = {SetAlarm(8, 15, 3, 2), SetAlarm(12, 0, 1, 13)};
  v.PowerOn();

  EXPECT_EQ(v.device->Alarms().AlarmCount(), 1);
  ASSERT_EQ(v.window.errors.size(), 1u);
  const std::string& message = v.window.errors.front();
  // Window messages are UTF-8, with two bytes for an umlaut. The literal is split because a hex
  // escape takes in all hex digits that follow, and the "d" would become part of it.
  EXPECT_NE(message.find("besch\xC3\xA4"
                         "digt"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("\n??:05 Uhr, Kanal 2, Fr\xC3\xBChst\xC3\xBC"
                         "ck"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("\n08:15 Uhr, Kanal 3, "), std::string::npos) << message;
  EXPECT_EQ(message.find("12:00"), std::string::npos) << message;
}

TEST(PowerOn, UnknownTextIndexShowsNoText) {
  VirtualDevice v;
  v.memory_settings.params.StartOpt1 = 1;
  v.memory_settings.params.StartOpt2 = 1;
  // Mode 2 is needed to see the alarm in the second row. Index 300 is outside the texts, so it
  // becomes 0 and the row ends after the time, while the alarm itself is kept.
  v.memory_settings.table[1] = SetAlarm(11, 0, 1, 300);
  v.PowerOn();
  EXPECT_EQ(v.device->Alarms().AlarmTable()[1].TextIndex, 0);
  EXPECT_EQ(v.Row1(), "   11:00 ");
}

TEST(PowerOn, RowsShowTheAlarmsInEachStartMode) {
  VirtualDevice mode1;
  mode1.memory_settings.table[3] = SetAlarm(11, 15, 2, 1);
  mode1.PowerOn();
  // Mode 1 hides the alarm's time in the second row, but the count in the first row still includes
  // it.
  EXPECT_EQ(mode1.Row1(), "Alarm-Modus ist aus");
  EXPECT_EQ(mode1.Row0(), "01 10:00:30   15.12.2026");

  VirtualDevice mode2;
  mode2.memory_settings.params.StartOpt1 = 1;
  mode2.memory_settings.params.StartOpt2 = 1;
  mode2.memory_settings.table[3] = SetAlarm(11, 15, 2, 1);
  mode2.memory_settings.table[4] = SetAlarm(8, 0, 1, 2);
  mode2.PowerOn();
  // Sorted by time, 08:00 takes slot 1 and 11:15 slot 2. At 10:00:30 the first is over for today,
  // so the next alarm is 2.
  EXPECT_EQ(mode2.device->Alarms().NextAlarm(), 2);
  // Display rows use one byte per character, so the umlaut is \xFC here and not the UTF-8 pair
  // used in window messages.
  EXPECT_EQ(mode2.Row1(),
            "   11:15 Fr\xFChst\xFC"
            "ck");
  EXPECT_EQ(mode2.Row0(), "02 10:00:30   15.12.2026");
}

TEST(PowerOn, SecondCopyNotifiesTheFirstAndEndsAfterCreation) {
  VirtualDevice v;
  v.instance.lock_result = InstanceLockResult::HeldByAnotherCopy;
  v.PowerOn();
  EXPECT_EQ(v.instance.last_timeout_ms, 50);
  ASSERT_EQ(v.instance.notified.size(), 1u);
  EXPECT_EQ(v.instance.notified[0].first, kInstanceMessageFirst);
  EXPECT_EQ(v.instance.notified[0].second, kInstanceMessageSecond);
  EXPECT_TRUE(v.device->EndRequested());
  // A normal start goes on to write "Last run"; its absence shows that the ending copy stops short
  // of that.
  EXPECT_EQ(v.memory_settings.writes, std::vector<std::string>{"Last start 1"})
      << "the remaining creation steps still run";
}

TEST(PowerOn, LockThatCannotBeMadeLetsTheStartGoOn) {
  VirtualDevice v;
  // Failed differs from HeldByAnotherCopy: no other copy is known to run, so there is nobody to
  // notify and no reason to end.
  v.instance.lock_result = InstanceLockResult::Failed;
  v.PowerOn();
  EXPECT_TRUE(v.instance.notified.empty());
  EXPECT_FALSE(v.device->EndRequested());
}

TEST(PowerOn, RunningCopyAnswersOnlyItsOwnMessage) {
  VirtualDevice v;
  v.PowerOn();
  // The swapped pair and each half alone must be ignored; only both values in the right order
  // bring the window to the front.
  v.device->SingleInstanceMessage(kInstanceMessageSecond, kInstanceMessageFirst);
  v.device->SingleInstanceMessage(kInstanceMessageFirst, 0);
  v.device->SingleInstanceMessage(0, kInstanceMessageSecond);
  EXPECT_EQ(v.window.brought_to_front, 0);
  v.device->SingleInstanceMessage(kInstanceMessageFirst, kInstanceMessageSecond);
  EXPECT_EQ(v.window.brought_to_front, 1);
}

TEST(PowerOn, RefusedFirstWriteShowsOneErrorAndTheDeviceRunsOn) {
  VirtualDevice v;
  v.memory_settings.refuse_writes = true;
  v.memory_settings.params.BkgColor = 1;
  v.PowerOn();
  // A normal start writes twice, so one error for two refused writes means the user is not told
  // again for each of them.
  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find("/home/anna/.config/Tempolaris/Tempolaris.ini"),
            std::string::npos);
  EXPECT_EQ(v.device->Face().lcd.background_color, kLcdBkgColorsLit[1]) << "what it read is used";
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026");
  v.AdvanceBy(2000);
  EXPECT_EQ(v.Row0(), "   10:00:32   15.12.2026");
}

TEST(PowerOn, KeepsTheAutostartEntryInLineWithTheParameter) {
  struct Case {
    const char* what;
    int autostart;
    bool exists_before, machine_wide, hidden_before;
    int created, deleted;
  };
  // Switching on creates an own entry even if a machine-wide one exists, hidden or not. Switching
  // off counts as one deletion, even with both kinds present, and as none if the machine-wide
  // entry is hidden already.
  const Case cases[] = {
      {"on, no entry", 1, false, false, false, 1, 0},
      {"on, entry present", 1, true, false, false, 0, 0},
      {"on, only a machine-wide entry", 1, false, true, false, 1, 0},
      {"on, machine-wide entry hidden", 1, false, true, true, 1, 0},
      {"off, entry present", 0, true, false, false, 0, 1},
      {"off, no entry", 0, false, false, false, 0, 0},
      {"off, machine-wide entry", 0, false, true, false, 0, 1},
      {"off, entry and machine-wide entry", 0, true, true, false, 0, 1},
      {"off, machine-wide entry already hidden", 0, false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAutostart entries;
    entries.exists = c.exists_before;
    entries.machine_wide = c.machine_wide;
    entries.hidden = c.hidden_before;
    // The second start finds what the first left and must change nothing.
    for (int start = 1; start <= 2; ++start) {
      VirtualDevice v;
      v.memory_settings.params.Autostart = static_cast<std::uint8_t>(c.autostart);
      v.autostart = entries;
      // The copy brings the first start's counts along; without this reset the second start would
      // seem to have created or deleted something.
      v.autostart.created = v.autostart.deleted = 0;
      v.PowerOn();
      EXPECT_EQ(v.autostart.created, start == 1 ? c.created : 0) << start;
      EXPECT_EQ(v.autostart.deleted, start == 1 ? c.deleted : 0) << start;
      EXPECT_EQ(v.autostart.StartsAtLogon(), c.autostart == 1) << start;
      EXPECT_EQ(v.autostart.StartupShortcutExists(), c.autostart == 1) << start;
      entries = v.autostart;
    }
  }
}

TEST(PowerOn, PlacesTheWindowAtTheStoredPosition) {
  VirtualDevice v;
  // Two different numbers, so that exchanging left and top would be noticed.
  v.memory_settings.position.left = 321;
  v.memory_settings.position.top = 45;
  v.PowerOn();
  EXPECT_EQ(v.device->Face().window_left, 321);
  EXPECT_EQ(v.device->Face().window_top, 45);
}

TEST(SaveAndExit, WritesEverythingInOrderThenEnds) {
  VirtualDevice v;
  v.PowerOn();
  v.device->OnWindowMoved(200, 150);
  v.device->Button_BackLightClick();
  // Drops the writes made during the start, so the list below holds only those of SaveAndExit.
  v.memory_settings.writes.clear();
  v.device->SaveAndExit();
  EXPECT_EQ(v.memory_settings.writes,
            (std::vector<std::string>{"Last start 2", "WindowPosition", "Parameter-Record",
                                      "Alarm-Parameter"}));
  // The move and the backlight click changed only the running device; finding them in the store
  // shows that the exit saves the current state, not what was loaded.
  EXPECT_EQ(v.memory_settings.position.left, 200);
  EXPECT_EQ(v.memory_settings.position.top, 150);
  EXPECT_EQ(v.memory_settings.params.BackLightOn, 0);
  EXPECT_TRUE(v.window.quit);
}

TEST(SaveAndExit, RefusedWriteKeepsTheProgramRunning) {
  VirtualDevice v;
  v.PowerOn();
  // Refused only after the start, whose own writes succeed, so the single error counted below
  // belongs to SaveAndExit.
  v.memory_settings.refuse_writes = true;
  v.device->SaveAndExit();
  EXPECT_FALSE(v.window.quit);
  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find("Tempolaris.ini"), std::string::npos);
}

}  // namespace
}  // namespace tempolaris
