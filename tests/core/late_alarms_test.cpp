/*
 * Checks what becomes of an alarm whose minute passes without ticks, because the machine slept,
 * the PC clock was stepped or daylight saving skipped an hour. An alarm up to 30 minutes late must
 * still ring, an older one must be reported in a notice, and neither may ring twice on one date.
 * Tests write settings first, then start the device, run virtual time close to an alarm and jump
 * with Sleep or StepPcClock. Results are read from the alarm table's counters, the notices and the
 * recorded sounds.
 */
#include <gtest/gtest.h>

#include <set>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// Alarm mode, following the PC clock, with an alarm at 10:30 ("Morgenpillen"
// on channel 2) and one at 13:00. Every alarm ends in exactly one
// acknowledgement, so the counters count how often it rang.
class LateAlarms : public RunningDevice {
 protected:
  // Index into the device's alarm texts. No test here writes that list, so the wording expected in
  // the notices rests on the texts the device starts with.
  static constexpr int kMorgenpillen = 9;

  // The device is still off here; tests add their own alarms from slot 3 on and then start it. The
  // 13:00 alarm has no text, so a notice lists it by its time alone.
  void SetUp() override {
    v.memory_settings.params.Stundengong = 0;
    v.memory_settings.table[1] = SetAlarm(10, 30, 2, kMorgenpillen);
    v.memory_settings.table[2] = SetAlarm(13, 0, 1);
  }
  // The slot now holding the alarm at hour:minute.
  int Slot(int hour, int minute) {
    // Slots count from 1, and 0 means that no set alarm has this time. TimeSort is the minute of
    // the day, so 10:30 is 630.
    for (int i = 1; i <= kAlarmSlots; ++i) {
      if (d().Alarms().AlarmTable()[i].IsSet &&
          d().Alarms().AlarmTable()[i].TimeSort == hour * 60 + minute) {
        return i;
      }
    }
    return 0;
  }
  // Adds the sequences that ended by themselves, those ended by hand and one still running, so a
  // ring counts once both during and after it. A time missing from the table reads record 0, so
  // ask only for alarms that were set.
  int Rings(int hour, int minute) {
    const TAlarmRecord& r = d().Alarms().AlarmTable()[Slot(hour, minute)];
    return r.AutoAckCount + r.HandAckCount + (r.Triggered ? 1 : 0);
  }
  // Passes ms in one jump, without the ticks on the way; AdvanceBy(0) then lets the device react
  // without moving time further. The argument is a duration, hence the "- Now()" in the callers.
  void Sleep(std::int64_t ms) {
    v.scheduler.Stall(ms);
    v.AdvanceBy(0);
  }
  bool Ringing(int hour, int minute) {
    return d().Alarms().AlarmRinging() && d().Alarms().RingingAlarm() == Slot(hour, minute);
  }
  // Long enough for any sequence to end by itself.
  static constexpr std::int64_t kSequenceEnd = 30 * 1000;
};

// One wake-up after falling asleep at 10:29:50. For a reported alarm, summary and body are the
// exact text of the notice.
struct SuspendCase {
  const char* name;
  // The device time the machine wakes at, on the same day or the next.
  int hour, minute, second;
  bool next_day;
  // Empty when the alarm rings late.
  std::string summary;
  std::string body;
  int next_hour;  // of the next alarm after a report
};

class SuspendOverAnAlarm : public LateAlarms, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(SuspendOverAnAlarm, RingsItLateWithinHalfAnHourElseReportsIt) {
  const SuspendCase& c = GetParam();
  const bool rings = c.summary.empty();
  StartInAlarmMode();
  RunUntil(At(10, 29, 50));
  // Only the difference is checked later, so what the start did to the counter does not matter.
  const int fronts = v.window.brought_to_front;
  Sleep(At(c.hour, c.minute, c.second) + (c.next_day ? kMsPerDay : 0) - v.scheduler.Now());
  EXPECT_EQ(Ringing(10, 30), rings);
  EXPECT_EQ(v.window.brought_to_front, fronts + (rings ? 1 : 0));
  if (rings) {
    EXPECT_TRUE(v.notifications.shown.empty());
    EXPECT_EQ(v.Row1().substr(3, 5), "10:30");
    v.AdvanceBy(kSequenceEnd);
    EXPECT_EQ(d().Alarms().AlarmTable()[Slot(10, 30)].AutoAckCount, 1);
    EXPECT_FALSE(PlayTimes("RSOUND2").empty());
  } else {
    ASSERT_EQ(v.notifications.shown.size(), 1u);
    EXPECT_EQ(v.notifications.shown[0].summary, c.summary);
    EXPECT_EQ(v.notifications.shown[0].body, c.body);
    EXPECT_TRUE(PlayTimes("RSOUND2").empty());
    // The next alarm is either 10:30 or 13:00, so the hour alone settles the minute. After waking
    // at 18:30 both lie behind, and 10:30 of the following day comes next.
    EXPECT_EQ(d().Alarms().NextAlarm(), Slot(c.next_hour, c.next_hour == 10 ? 30 : 0))
        << "the next alarm is chosen as today";
  }
  // Waits one more sequence length, so that an alarm starting again after its end would show in
  // the count.
  v.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(Rings(10, 30), rings ? 1 : 0) << "never twice";
}

// Whole minutes decide: 11:00:59 is still 30 minutes after 10:30 and rings, 11:01:00 is 31 and is
// reported. By 18:30 the 13:00 alarm has passed too, hence the plural and one line per alarm.
// Overnight the lines carry the date, as the alarms belong to the day before.
INSTANTIATE_TEST_SUITE_P(
    Suspend, SuspendOverAnAlarm,
    ::testing::Values(SuspendCase{"10s", 10, 30, 10, false, "", "", 0},
                      SuspendCase{"10min", 10, 40, 0, false, "", "", 0},
                      SuspendCase{"29min", 10, 59, 0, false, "", "", 0},
                      // Its minute lies 30 minutes before the new device time.
                      SuspendCase{"30min59s", 11, 0, 59, false, "", "", 0},
                      SuspendCase{"31min", 11, 1, 0, false, "Alarm verpasst: PC im Ruhezustand",
                                  "10:30 Morgenpillen", 13},
                      SuspendCase{"8h", 18, 30, 0, false, "Alarme verpasst: PC im Ruhezustand",
                                  "10:30 Morgenpillen\n13:00", 10},
                      SuspendCase{"overnight", 8, 0, 0, true, "Alarme verpasst: PC im Ruhezustand",
                                  "15.12.2026 10:30 Morgenpillen\n15.12.2026 13:00", 10}),
    [](const ::testing::TestParamInfo<SuspendCase>& info) { return std::string(info.param.name); });

TEST_F(LateAlarms, OutsideAlarmModeNothingRingsAndNothingIsReported) {
  v.PowerOn();  // clock mode
  RunUntil(At(10, 29, 50));
  // In alarm mode 10 minutes late would ring. The second sleep makes 10:30 90 minutes old, enough
  // for a report, so both outcomes are ruled out in clock mode.
  Sleep(At(10, 40, 0) - v.scheduler.Now());
  Sleep(At(12, 0, 0) - v.scheduler.Now());
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_TRUE(v.notifications.shown.empty());
}

TEST_F(LateAlarms, AlarmsOfOneSuspendRingOneAfterTheOtherOrAreReportedTogether) {
  v.memory_settings.table[3] = SetAlarm(10, 40, 3, 1);  // "Frühstück"
  v.memory_settings.table[4] = SetAlarm(10, 5, 1);
  v.memory_settings.table[5] = SetAlarm(10, 10, 1, 3);  // "Kaffee"
  StartInAlarmMode();
  RunUntil(At(10, 3, 0));
  // At 10:45 the alarms of 10:05 and 10:10 are 40 and 35 minutes old and share a notice, while
  // 10:30 and 10:40 are 15 and 5 minutes late and ring. The slots were filled out of time order,
  // so the order must come from the times.
  Sleep(At(10, 45, 0) - v.scheduler.Now());
  ASSERT_EQ(v.notifications.shown.size(), 1u) << "one notice for the alarms of one suspend";
  EXPECT_EQ(v.notifications.shown[0].summary, "Alarme verpasst: PC im Ruhezustand");
  EXPECT_EQ(v.notifications.shown[0].body, "10:05\n10:10 Kaffee");
  EXPECT_TRUE(Ringing(10, 30)) << "the earlier late alarm first";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_TRUE(Ringing(10, 40)) << "the next as soon as it ends";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(Rings(10, 30), 1);
  EXPECT_EQ(Rings(10, 40), 1);
  EXPECT_EQ(Rings(10, 5) + Rings(10, 10), 0);
}

TEST_F(LateAlarms, LateAlarmWaitsForTheOneRinging) {
  v.memory_settings.table[3] = SetAlarm(10, 32, 3);
  StartInAlarmMode();
  RunUntil(At(10, 30, 5));
  ASSERT_TRUE(Ringing(10, 30));
  // These 5 min 55 s are longer than any sequence, yet 10:30 must still ring afterwards: time
  // slept is not time rung. 10:32 was slept over and waits for the click.
  Sleep(At(10, 36, 0) - v.scheduler.Now());
  EXPECT_TRUE(Ringing(10, 30));
  d().BitBtn_QuittierungClick();
  EXPECT_TRUE(Ringing(10, 32)) << "starts when the one before is acknowledged";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(Rings(10, 30), 1);
  EXPECT_EQ(Rings(10, 32), 1);
  EXPECT_EQ(d().Alarms().AlarmTable()[Slot(10, 30)].HandAckCount, 1);
}

// Which moves of the clock leave an alarm to the catch-up: those that skip the
// tick of its last start second before the clock had reached it.
TEST(PassedAlarms, AreThoseWhoseLastStartTickTheMoveSkipped) {
  struct Case {
    std::int64_t from_ms, to_ms;  // after the start of the alarm's minute
    bool passed;
  };
  // An alarm is passed exactly when from_ms < 2000 <= to_ms. Landing on 2000 counts as skipping
  // that tick, while starting from 2000 means it has already come.
  const Case cases[] = {
      {-60000, 2000, true},   // over the whole minute's start
      {-60000, 1999, false},  // lands in second 1: the tick at second 2 comes
      {1000, 2300, true},     // the tick at second 1 came, the one at 2 was skipped
      {1999, 2000, true},    {2000, 2300, false},  // the tick at second 2 came before the move
      {3000, 60000, false},
  };
  AlarmTableArray table{};
  table[1] = SetAlarm(10, 30);
  const DeviceTimeMs minute = 100 * kMsPerDay + (10 * 60 + 30) * kMsPerMinute;
  for (const Case& c : cases) {
    const ClockMove move{minute + c.from_ms, minute + c.to_ms, 0, 0};
    EXPECT_EQ(PassedAlarms(table, 1, move).size(), c.passed ? 1u : 0u)
        << c.from_ms << " to " << c.to_ms;
  }
}

struct WakeCase {
  int hour, minute, second;
  bool rings;
};

class SleepWhileAnAlarmWaits : public LateAlarms, public ::testing::WithParamInterface<WakeCase> {};

// The window counts from the waiting alarm's own minute, however long the one
// before it rings.
TEST_P(SleepWhileAnAlarmWaits, RingsItWithinHalfAnHourOfItsMinuteElseReportsIt) {
  const WakeCase& c = GetParam();
  v.memory_settings.table[3] = SetAlarm(10, 32, 3);
  StartInAlarmMode();
  RunUntil(At(10, 30, 5));
  Sleep(At(10, 36, 0) - v.scheduler.Now());
  ASSERT_TRUE(Ringing(10, 30)) << "10:32 waits behind it";
  // At 10:36 the waiting alarm was only 4 minutes late and would have rung. This second sleep must
  // overrule that, so its lateness has to be judged afresh.
  Sleep(At(c.hour, c.minute, c.second) - v.scheduler.Now());
  ASSERT_TRUE(Ringing(10, 30));
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(Ringing(10, 32), c.rings);
  v.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(Rings(10, 32), c.rings ? 1 : 0);
  if (c.rings) {
    EXPECT_TRUE(v.notifications.shown.empty());
  } else {
    ASSERT_EQ(v.notifications.shown.size(), 1u);
    EXPECT_EQ(v.notifications.shown[0].summary, "Alarm verpasst: PC im Ruhezustand");
    EXPECT_EQ(v.notifications.shown[0].body, "10:32");
  }
}

// At 11:02:59 the 10:32 alarm is 30 minutes late and rings, at 11:03:00 it is 31 and is reported.
// Counted from 10:30, the first case would already be 32 and fail.
INSTANTIATE_TEST_SUITE_P(LateAlarms, SleepWhileAnAlarmWaits,
                         ::testing::Values(WakeCase{11, 2, 59, true}, WakeCase{11, 3, 0, false},
                                           WakeCase{12, 0, 0, false}));

struct StepCase {
  const char* name;
  std::int64_t step;
  bool rings;
};

class ForwardStepOfThePcClock : public LateAlarms,
                                public ::testing::WithParamInterface<StepCase> {};

TEST_P(ForwardStepOfThePcClock, RingsLateOrReportsTheClockChanged) {
  const StepCase& c = GetParam();
  StartInAlarmMode();
  RunUntil(At(10, 25, 30));
  // The PC clock jumps to 10:45:30 or 12:25:30, but RunUntil counts scheduler time, which the step
  // leaves alone. Thirty seconds later the device is at 10:46 or 12:26, so 10:30 is 16 minutes
  // late and rings, or 116 and is reported.
  v.clock.StepPcClock(c.step);
  RunUntil(At(10, 26, 0));
  EXPECT_EQ(Ringing(10, 30), c.rings);
  if (!c.rings) {
    ASSERT_EQ(v.notifications.shown.size(), 1u);
    EXPECT_EQ(v.notifications.shown[0].summary, "Alarm verpasst: Uhr verstellt");
  }
  v.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(Rings(10, 30), c.rings ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PcClock, ForwardStepOfThePcClock,
                         ::testing::Values(StepCase{"TwentyMinutes", 20 * 60 * 1000LL, true},
                                           StepCase{"TwoHours", 2 * 3600 * 1000LL, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(LateAlarms, WithoutTheCheckMarkThePcClockDoesNotMoveTheDevice) {
  v.PowerOn();
  keys().Mode(kModeAlarm);
  ASSERT_FALSE(d().Face().pc_time_sync_checked);
  RunUntil(At(10, 25, 30));
  v.clock.StepPcClock(2 * 3600 * 1000LL);
  RunUntil(At(10, 30, 0));
  // The PC clock now stands at 09:30:00, while the device must reach 10:30:01 undisturbed by
  // either step.
  v.clock.StepPcClock(-3 * 3600 * 1000LL);
  RunUntil(At(10, 30, 1));
  EXPECT_TRUE(Ringing(10, 30)) << "at its own time";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_TRUE(v.notifications.shown.empty());
  EXPECT_EQ(Rings(10, 30), 1);
}

TEST_F(LateAlarms, BackwardStepOfThePcClockDoesNotRingAnAlarmTwiceOnOneDate) {
  StartInAlarmMode();
  RunUntil(At(10, 30, 1));
  ASSERT_TRUE(Ringing(10, 30));
  d().BitBtn_QuittierungClick();
  RunUntil(At(10, 35, 30));
  // From here the device runs 10 minutes behind the scheduler: 10:36 there is 10:26 on the
  // display, and by 10:46 the device has passed 10:30 a second time.
  v.clock.StepPcClock(-10 * 60 * 1000LL);
  RunUntil(At(10, 36, 0));
  EXPECT_EQ(v.Row0().substr(3, 8), "10:26:00");
  EXPECT_EQ(d().Alarms().NextAlarm(), Slot(13, 0)) << "the one rung today is left for tomorrow";
  RunUntil(At(10, 46, 0));
  EXPECT_EQ(Rings(10, 30), 1);
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  // The extra 10 minutes make up for the step, so the device reads 10:30:01 on the next day.
  RunUntil(At(10, 30, 1) + kMsPerDay + 10 * 60 * 1000LL);
  EXPECT_TRUE(Ringing(10, 30)) << "and rings the next day";
}

TEST_F(LateAlarms, ClockSetBackByHandRingsAgainOnlyOnAnEarlierDate) {
  StartInAlarmMode();
  RunUntil(At(10, 30, 1));
  d().BitBtn_QuittierungClick();
  RunUntil(At(10, 31, 0));
  keys().Mode(kModeSetClock);
  keys().Down();  // hour 9
  keys().Ok();
  ASSERT_EQ(d().Editors().Modus(), kModeAlarm);
  ASSERT_EQ(v.Row0().substr(3, 8), "09:31:00");
  // Runs from 09:31 to 10:31 and so over 10:30 again, on the date on which it has already rung.
  v.AdvanceBy(3600 * 1000LL);
  EXPECT_EQ(Rings(10, 30), 1) << "not again on the same date";

  keys().Mode(kModeSetClock);
  keys().Down();    // hour 9 again
  // Three steps from the hour, past minute and second.
  keys().Right(3);  // the day
  keys().Down();    // 14.12.2026
  keys().Ok();
  ASSERT_EQ(v.Row0().substr(3, 21), "09:31:00   14.12.2026");
  v.AdvanceBy(3600 * 1000LL);
  EXPECT_EQ(Rings(10, 30), 2) << "an earlier date is a new day";
}

// The ringing alarm's own notice says it, and goes with it: no separate
// notice is left behind in the desktop's tray after the alarm.
TEST_F(LateAlarms, AlarmWithoutASoundDeviceSaysSoInItsNoticeAndSoundsOnceADeviceIsBack) {
  v.sound.available = false;
  StartInAlarmMode();
  RunUntil(At(10, 30, 1));
  ASSERT_TRUE(Ringing(10, 30));
  EXPECT_TRUE(v.notifications.shown.empty());
  ASSERT_EQ(v.notifications.ringing.size(), 1u);
  EXPECT_EQ(v.notifications.ringing[0].summary, "Alarm 10:30");
  EXPECT_EQ(v.notifications.ringing[0].body,
            "Morgenpillen\nKein Tonausgabegerät verfügbar: der Alarm läuft ohne Ton.");
  std::set<Color> led;
  // Four samples 300 ms apart meet both a lit and a dark phase, and the set drops repeats, so it
  // does not matter which comes first.
  for (int i = 0; i < 4; ++i) {
    v.AdvanceBy(300);
    led.insert(d().Face().channel_leds[2]);
  }
  EXPECT_EQ(led, (std::set<Color>{kChannelLedAlertColor, kChannelLedOffColor}))
      << "the LED flashes as ever";
  EXPECT_TRUE(PlayTimes("RSOUND2").empty());
  // The sound returns in the middle of the sequence, and the running alarm must pick it up without
  // being started again.
  v.sound.available = true;
  v.AdvanceBy(1800);
  EXPECT_EQ(PlayTimes("RSOUND2").size(), 1u) << "the next tone sounds";
  d().BitBtn_QuittierungClick();
  EXPECT_FALSE(v.notifications.ringing_up) << "the notice goes with its alarm";
  EXPECT_TRUE(v.notifications.shown.empty());
}

// The PC in Europe/Berlin; the zone is set for each test only.
class DaylightSaving : public LateAlarms {
 protected:
  void StartAt(const CivilTime& local) {
    // Must come before the start, so that the device begins at this local time.
    v.clock.FollowLocalZone(local);
    StartInAlarmMode();
  }
  // A member and not a local of StartAt, because the zone must still hold when the hour changes
  // during the test.
  ScopedTimeZone zone_{"Europe/Berlin"};
};

TEST_F(DaylightSaving, AlarmsInTheSkippedHourRingAtTheFirstMinuteAfterTheStep) {
  v.memory_settings.table[3] = SetAlarm(2, 0, 1);
  v.memory_settings.table[4] = SetAlarm(2, 30, 1);
  v.memory_settings.table[5] = SetAlarm(3, 0, 1);
  StartAt({2026, 3, 29, 1, 58, 0, 0});  // 02:00 CET becomes 03:00 CEST
  // By the face 02:00 is now an hour old, beyond the half hour allowed after a sleep, and still it
  // must ring. Lateness can therefore not be the plain difference of the times shown.
  v.AdvanceBy(2 * 60 * 1000LL);
  EXPECT_EQ(v.Row0().substr(3, 8), "03:00:00");
  EXPECT_TRUE(Ringing(2, 0)) << "late, not lost";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_TRUE(Ringing(2, 30));
  v.AdvanceBy(kSequenceEnd);
  EXPECT_TRUE(Ringing(3, 0)) << "then the alarm of the new hour";
  v.AdvanceBy(kSequenceEnd);
  EXPECT_TRUE(v.notifications.shown.empty());
  v.AdvanceBy(2 * 3600 * 1000LL);
  EXPECT_EQ(Rings(2, 0) + Rings(2, 30) + Rings(3, 0), 3);
}

TEST_F(DaylightSaving, TheRepeatedHourRingsNothingTwice) {
  v.memory_settings.table[3] = SetAlarm(2, 30, 1);
  v.memory_settings.table[4] = SetAlarm(3, 0, 1);
  StartAt({2026, 10, 25, 1, 50, 0, 0});  // 03:00 CEST becomes 02:00 CET
  // Run times count from 01:50 CEST: 02:30 comes at 40 minutes and again at 100, the clock goes
  // back at 70, and 03:00 CET comes at 130.
  RunUntil(40 * 60 * 1000LL + 1000);     // 02:30:01 CEST
  EXPECT_TRUE(Ringing(2, 30));
  RunUntil(70 * 60 * 1000LL);  // 03:00 CEST, which is 02:00 CET
  EXPECT_EQ(v.Row0().substr(3, 8), "02:00:00");
  EXPECT_EQ(Rings(3, 0), 0) << "03:00 is not there yet";
  RunUntil(130 * 60 * 1000LL + 1000);  // 03:00:01 CET
  EXPECT_TRUE(Ringing(3, 0));
  v.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(Rings(2, 30), 1);
  EXPECT_EQ(Rings(3, 0), 1);
}

TEST_F(DaylightSaving, WithoutTheCheckMarkTheDeviceKnowsNoDaylightSaving) {
  v.memory_settings.table[3] = SetAlarm(2, 30, 1);
  v.clock.FollowLocalZone({2026, 3, 29, 1, 58, 0, 0});
  v.PowerOn();
  keys().Mode(kModeAlarm);
  // The PC's own clock reads 03:30:01 by now; the device shows a time that its zone skips on this
  // day.
  RunUntil(32 * 60 * 1000LL + 1000);
  EXPECT_EQ(v.Row0().substr(3, 8), "02:30:01");
  EXPECT_TRUE(Ringing(2, 30)) << "at its own 02:30";
}

}  // namespace
}  // namespace tempolaris::testing
