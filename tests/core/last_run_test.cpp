#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// Runs of the program one after the other on one settings file. The first is
// the fixture's device, in alarm mode from 10:00:30 on 15.12.2026, with an
// alarm at 10:30 ("Morgenpillen") and one at 13:00. A run that is killed, or
// whose PC loses its power, simply stops: nothing more is saved.
class BetweenRuns : public RunningDevice {
 public:
  // For the tables of cases: the first run's instants, and the PC's at a start.
  using RunningDevice::At;
  static CivilTime December(int day, int hour, int minute, int second,
                            std::uint16_t msec = kStartMs) {
    return CivilTime{2026,
                     12,
                     static_cast<std::uint16_t>(day),
                     static_cast<std::uint16_t>(hour),
                     static_cast<std::uint16_t>(minute),
                     static_cast<std::uint16_t>(second),
                     msec};
  }

 protected:
  static constexpr int kMorgenpillen = 9;
  static constexpr std::uint16_t kStartMs = 250;

  void SetUp() override {
    v.memory_settings.params.Stundengong = 0;
    v.memory_settings.table[1] = SetAlarm(10, 30, 2, kMorgenpillen);
    v.memory_settings.table[2] = SetAlarm(13, 0, 1);
  }
  // Ends a run as the session's end or a termination signal does: one save.
  static void End(VirtualDevice& run) { run.device->OnTerminationRequested(); }
  // The next run, on the same file, with the PC clock at pc.
  VirtualDevice& Start(const CivilTime& pc) {
    runs_.push_back(std::make_unique<VirtualDevice>(pc, &v.memory_settings));
    runs_.back()->PowerOn();
    return *runs_.back();
  }
  static bool RangAnything(const VirtualDevice& run) {
    return !run.notifications.ringing.empty() || run.device->Alarms().AlarmRinging();
  }

  // Long enough for any sequence to end by itself.
  static constexpr std::int64_t kSequenceEnd = 30 * 1000;

 private:
  std::vector<std::unique_ptr<VirtualDevice>> runs_;
};

struct GapCase {
  const char* name;
  std::int64_t end;  // of the first run, by RunningDevice::At
  CivilTime start;   // of the next run
  // Empty when nothing is reported.
  std::string summary;
  std::string body;
};

class TheGapBetweenRuns : public BetweenRuns, public ::testing::WithParamInterface<GapCase> {};

TEST_P(TheGapBetweenRuns, IsReportedAtTheStartAndNothingRings) {
  const GapCase& c = GetParam();
  StartInAlarmMode();
  RunUntil(c.end);
  End(v);
  VirtualDevice& next = Start(c.start);
  if (c.summary.empty()) {
    EXPECT_TRUE(next.notifications.shown.empty());
  } else {
    ASSERT_EQ(next.notifications.shown.size(), 1u) << "one notice for the whole gap";
    EXPECT_EQ(next.notifications.shown[0].summary, c.summary);
    EXPECT_EQ(next.notifications.shown[0].body, c.body);
  }
  next.AdvanceBy(kSequenceEnd);
  EXPECT_FALSE(RangAnything(next)) << "a stale alarm never rings at the start";
  EXPECT_TRUE(next.sound.Plays("RSOUND2").empty());
  EXPECT_EQ(next.notifications.shown.size(), c.summary.empty() ? 0u : 1u);
}

constexpr char kOne[] = "Alarm verpasst: Programm lief nicht";
constexpr char kSeveral[] = "Alarme verpasst: Programm lief nicht";

INSTANTIATE_TEST_SUITE_P(
    Runs, TheGapBetweenRuns,
    ::testing::Values(
        // Even ten minutes late it is reported, not rung.
        GapCase{"EndedBeforeAnAlarm", BetweenRuns::At(10, 20, 0),
                BetweenRuns::December(15, 10, 40, 0), kOne, "10:30 Morgenpillen"},
        GapCase{"EndedBeforeBoth", BetweenRuns::At(10, 20, 0), BetweenRuns::December(15, 14, 0, 0),
                kSeveral, "10:30 Morgenpillen\n13:00"},
        GapCase{"EndedAfterItRang", BetweenRuns::At(10, 31, 0), BetweenRuns::December(15, 12, 0, 0),
                "", ""},
        // What did not ring yesterday carries its date.
        GapCase{"EndedAfterItRangOverNight", BetweenRuns::At(10, 31, 0),
                BetweenRuns::December(16, 11, 0, 0), kSeveral,
                "15.12.2026 13:00\n10:30 Morgenpillen"},
        GapCase{"SeveralDaysAwayTheLatestDateOnly", BetweenRuns::At(10, 20, 0),
                BetweenRuns::December(18, 9, 0, 0), kSeveral,
                "17.12.2026 10:30 Morgenpillen\n17.12.2026 13:00"},
        // The first tick of the run comes after the alarm's last start second.
        GapCase{"StartedPastTheStartSecondsOfItsMinute", BetweenRuns::At(10, 20, 0),
                BetweenRuns::December(15, 10, 30, 2), kOne, "10:30 Morgenpillen"},
        GapCase{"PcClockSetBack", BetweenRuns::At(10, 40, 0), BetweenRuns::December(15, 10, 20, 0),
                "", ""},
        GapCase{"PcClockSetBackADay", BetweenRuns::At(10, 20, 0),
                BetweenRuns::December(14, 14, 0, 0), "", ""}),
    [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST_F(BetweenRuns, AnAlarmWhoseStartSecondIsStillToComeIsLeftToTheTick) {
  StartInAlarmMode();
  RunUntil(At(10, 20, 0));
  End(v);
  VirtualDevice& next = Start(December(15, 10, 30, 1));
  EXPECT_TRUE(next.notifications.shown.empty());
  next.AdvanceBy(1000);
  EXPECT_TRUE(next.device->Alarms().AlarmRinging()) << "at its second 2";
  next.AdvanceBy(kSequenceEnd);
  EXPECT_EQ(next.notifications.ringing.size(), 1u);
  EXPECT_TRUE(next.notifications.shown.empty());
}

TEST_F(BetweenRuns, OutsideAlarmModeOnEitherSideNothingIsReported) {
  StartInAlarmMode();
  RunUntil(At(10, 10, 0));
  keys().Mode(kModeClock);
  RunUntil(At(10, 20, 0));
  End(v);
  VirtualDevice& second = Start(December(15, 14, 0, 0));
  EXPECT_TRUE(second.notifications.shown.empty()) << "the last run ended in clock mode";

  second.AdvanceBy(kSequenceEnd);
  End(second);
  v.memory_settings.params.StartOpt2 = 0;
  VirtualDevice& third = Start(December(16, 14, 0, 0));
  ASSERT_EQ(third.device->Editors().Modus(), kModeClock);
  EXPECT_TRUE(third.notifications.shown.empty()) << "this run starts in clock mode";
}

TEST_F(BetweenRuns, AnAlarmReportedAtOneStartIsNotReportedAgainAtTheNext) {
  StartInAlarmMode();
  RunUntil(At(10, 20, 0));
  End(v);
  VirtualDevice& second = Start(December(15, 10, 40, 0));
  ASSERT_EQ(second.notifications.shown.size(), 1u);
  second.AdvanceBy(60 * 1000);  // then killed
  VirtualDevice& third = Start(December(15, 10, 50, 0));
  EXPECT_TRUE(third.notifications.shown.empty());
}

// The run on the clock set back writes an earlier last moment than the
// report's; the report itself is what the file remembers.
TEST_F(BetweenRuns, APcClockSetBackAndForwardBetweenRunsReportsNothingTwice) {
  StartInAlarmMode();
  RunUntil(At(10, 20, 0));
  End(v);
  VirtualDevice& second = Start(December(15, 10, 40, 0));
  ASSERT_EQ(second.notifications.shown.size(), 1u);
  End(second);
  VirtualDevice& set_back = Start(December(15, 10, 0, 0));
  EXPECT_TRUE(set_back.notifications.shown.empty());
  set_back.AdvanceBy(10 * 60 * 1000);
  End(set_back);
  VirtualDevice& set_right = Start(December(15, 10, 50, 0));
  EXPECT_TRUE(set_right.notifications.shown.empty());
}

// The device clock set back by hand does not move the last moment: the next
// start compares it with the PC time it takes, in the same clock.
TEST_F(BetweenRuns, TheDeviceClockSetByHandDoesNotMoveTheLastMoment) {
  struct Case {
    const char* name;
    CivilTime start;
    std::string body;  // of the report, empty for none
  };
  const Case cases[] = {
      {"restarted at once", December(15, 14, 1, 10), ""},
      {"restarted the next day", December(16, 14, 0, 0), "10:30 Morgenpillen\n13:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Started after both alarms: neither has rung today.
    VirtualDevice first(December(15, 14, 0, 10));
    first.memory_settings = v.memory_settings;
    first.memory_settings.params.StartOpt1 = first.memory_settings.params.StartOpt2 = 1;
    first.PowerOn();
    Keys k{*first.device};
    k.Mode(kModeSetClock);
    k.Down(3);
    k.Ok();
    ASSERT_EQ(first.Row0().substr(3, 5), "11:00") << "the device clock three hours back";
    first.AdvanceBy(30 * 1000);
    End(first);
    VirtualDevice next(c.start, &first.memory_settings);
    next.PowerOn();
    if (c.body.empty()) {
      EXPECT_TRUE(next.notifications.shown.empty());
    } else {
      ASSERT_EQ(next.notifications.shown.size(), 1u);
      EXPECT_EQ(next.notifications.shown[0].summary, kSeveral);
      EXPECT_EQ(next.notifications.shown[0].body, c.body);
    }
  }
}

struct KillCase {
  const char* name;
  std::int64_t killed;  // by RunningDevice::At
  CivilTime start;
  std::string body;  // of the report, empty for none
};

class AKilledRun : public BetweenRuns, public ::testing::WithParamInterface<KillCase> {};

// The alarm is saved as rung as it starts: the next run neither rings it
// again on its date nor reports it.
TEST_P(AKilledRun, IsKnownByItsLastSaveAndWhatRang) {
  const KillCase& c = GetParam();
  StartInAlarmMode();
  RunUntil(c.killed);
  VirtualDevice& next = Start(c.start);
  if (c.body.empty()) {
    EXPECT_TRUE(next.notifications.shown.empty());
  } else {
    ASSERT_EQ(next.notifications.shown.size(), 1u);
    EXPECT_EQ(next.notifications.shown[0].summary, kOne);
    EXPECT_EQ(next.notifications.shown[0].body, c.body);
  }
  next.AdvanceBy(kSequenceEnd);
  EXPECT_FALSE(RangAnything(next));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AKilledRun,
    ::testing::Values(
        // The start's own save is the last one.
        KillCase{"BeforeAnAlarm", BetweenRuns::At(10, 20, 0), BetweenRuns::December(15, 10, 40, 0),
                 "10:30 Morgenpillen"},
        // Restarted at once: the tick of second 2 would start it again.
        KillCase{"AsItStartedRingingRestartedInItsMinute", BetweenRuns::At(10, 30, 1) + 200,
                 BetweenRuns::December(15, 10, 30, 1, 500), ""},
        KillCase{"WhileItRang", BetweenRuns::At(10, 30, 10), BetweenRuns::December(15, 14, 0, 0),
                 "13:00"}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A run killed after a mode key is known in the mode the key chose.
TEST_F(BetweenRuns, AModeKeyIsRecordedForARunThatIsKilled) {
  for (const bool to_alarm_mode : {true, false}) {
    VirtualDevice first(December(15, 10, 0, 30));
    first.memory_settings.params.Stundengong = 0;
    first.memory_settings.table[1] = SetAlarm(10, 30, 2, kMorgenpillen);
    first.memory_settings.params.StartOpt1 = first.memory_settings.params.StartOpt2 =
        to_alarm_mode ? 0 : 1;
    first.PowerOn();
    first.AdvanceBy(At(10, 10, 0));
    first.device->SpeedButton_Uhr_ModusClick(to_alarm_mode ? kModeAlarm : kModeClock);
    first.AdvanceBy(At(10, 20, 0) - At(10, 10, 0));
    first.memory_settings.params.StartOpt1 = first.memory_settings.params.StartOpt2 = 1;
    VirtualDevice next(December(15, 10, 40, 0), &first.memory_settings);
    next.PowerOn();
    EXPECT_EQ(next.notifications.shown.size(), to_alarm_mode ? 1u : 0u) << to_alarm_mode;
  }
}

}  // namespace
}  // namespace tempolaris::testing
