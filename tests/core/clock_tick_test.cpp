#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

using ClockTick = RunningDevice;

TEST_F(ClockTick, Row0RunsSecondBySecond) {
  v.PowerOn();
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026");
  v.AdvanceBy(999);
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026");
  v.AdvanceBy(1);
  EXPECT_EQ(v.Row0(), "   10:00:31   15.12.2026");
  RunUntil(At(23, 59, 59) + 86400000LL);
  EXPECT_EQ(v.Row0(), "   23:59:59   16.12.2026");
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "   00:00:00   17.12.2026");
}

TEST_F(ClockTick, HourGongSoundsAtMinuteZeroOnly) {
  struct Case {
    CivilTime start;
    std::uint8_t gong;
    std::vector<std::int64_t> gong_times;  // of the expected sound, from start
    std::string sound;
  };
  const Case cases[] = {
      // The first tick after a start at 10:00:30 counts as a change of hour.
      {{2026, 12, 15, 10, 0, 30, 0}, 1, {1000, 3570000}, "GONG1"},
      {{2026, 12, 15, 10, 30, 0, 0}, 3, {1800000}, "GONG3"},
      {{2026, 12, 15, 10, 0, 30, 0}, 9, {1000, 3570000}, "GONG1"},
      {{2026, 12, 15, 10, 0, 30, 0}, 0, {}, "GONG1"},
  };
  for (const Case& c : cases) {
    VirtualDevice dev(c.start);
    dev.memory_settings.params.Stundengong = c.gong;
    dev.PowerOn();
    dev.AdvanceBy(3600000);
    std::vector<std::int64_t> times;
    for (const SoundEvent& e : dev.sound.Plays(c.sound)) {
      times.push_back(e.at_ms);
    }
    EXPECT_EQ(times, c.gong_times) << int(c.gong);
    for (const std::int64_t t : times) {
      ASSERT_GE(dev.sound.events.size(), 2u);
      const auto it =
          std::find(dev.sound.events.begin(), dev.sound.events.end(), SoundEvent{t, c.sound});
      ASSERT_NE(it, dev.sound.events.begin());
      EXPECT_EQ(std::prev(it)->what, "stop") << "the gong cuts off what plays";
    }
  }
}

TEST_F(ClockTick, GongStartsTheSecondsTickHold) {
  v.memory_settings.params.StartOpt3 = 1;
  v.PowerOn();
  v.AdvanceBy(9000);
  EXPECT_EQ(PlayTimes("GONG1"), std::vector<std::int64_t>{1000});
  EXPECT_EQ(PlayTimes("RSECTICK"), (std::vector<std::int64_t>{1000, 8000, 9000}))
      << "the tick comes before the gong in the same second, then none for 6 s";
}

// The tick of the coming second is handed to the player ahead; whatever keeps
// it from sounding before its instant withdraws it.
TEST_F(ClockTick, TickHandedAheadIsWithdrawnWhenItMayNotSound) {
  struct Case {
    const char* what;
    std::function<void(Device&)> act;
  };
  const Case cases[] = {
      {"switched off", [](Device& d) { d.Sekundentickaus1Click(); }},
      {"setting the clock", [](Device& d) { d.SpeedButton_Uhr_ModusClick(kModeSetClock); }},
      {"a channel's sound holds the tick", [](Device& d) { d.Panel_LED_KClick(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.memory_settings.params.Stundengong = 0;
    dev.PowerOn();
    dev.AdvanceBy(2000);
    EXPECT_EQ(dev.sound.HandedAhead(), (std::vector<SoundEvent>{{3000, "RSECTICK"}}));
    dev.AdvanceBy(999);
    c.act(*dev.device);
    dev.AdvanceBy(1);
    EXPECT_TRUE(dev.sound.HandedAhead().empty());
    EXPECT_EQ(dev.sound.Plays("RSECTICK"),
              (std::vector<SoundEvent>{{1000, "RSECTICK"}, {2000, "RSECTICK"}}));
  }
}

// Wherever the tick may sound again, the coming one is handed ahead at once:
// played at its occasion it would start a buffer late, apart from the ticks
// after it.
TEST_F(ClockTick, TheTickThatSoundsAgainIsHandedAhead) {
  struct Case {
    const char* what;
    std::uint8_t tick_at_start;
    std::function<void(Device&)> act;  // at 2500 ms
    std::int64_t sounds_again_at_ms;
  };
  const Case cases[] = {
      {"the hold after a channel's sound is over", 1, [](Device& d) { d.Panel_LED_KClick(1); },
       8500},
      {"switched on", 0, [](Device& d) { d.Sekundentickein1Click(); }, 2500},
      {"back in clock mode", 1,
       [](Device& d) {
         d.SpeedButton_Uhr_ModusClick(kModeSetClock);
         d.SpeedButton_Uhr_ModusClick(kModeClock);
       },
       2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt3 = c.tick_at_start;
    dev.memory_settings.params.Stundengong = 0;
    dev.PowerOn();
    dev.AdvanceBy(2500);
    c.act(*dev.device);
    dev.AdvanceBy(std::max<std::int64_t>(0, c.sounds_again_at_ms - dev.scheduler.Now()));
    const std::int64_t tick_ms = (dev.scheduler.Now() / 1000 + 1) * 1000;
    EXPECT_EQ(dev.sound.HandedAhead(), (std::vector<SoundEvent>{{tick_ms, "RSECTICK"}}));
    EXPECT_EQ(dev.sound.kinds.at("RSECTICK"), SoundKind::EverySecond);
    dev.AdvanceBy(tick_ms + 1000 - dev.scheduler.Now());
    EXPECT_EQ(dev.sound.Plays("RSECTICK").back(), (SoundEvent{tick_ms + 1000, "RSECTICK"}));
    EXPECT_EQ(std::count(dev.sound.events.begin(), dev.sound.events.end(),
                         SoundEvent{tick_ms, "RSECTICK"}),
              1)
        << "heard once";
  }
}

TEST_F(ClockTick, SecondsTickSoundsEverySecondWithoutStoppingFirst) {
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.params.Stundengong = 0;
  v.PowerOn();
  v.AdvanceBy(3000);
  EXPECT_EQ(PlayTimes("RSECTICK"), (std::vector<std::int64_t>{1000, 2000, 3000}));
  EXPECT_TRUE(v.sound.Plays("stop").empty());
  d().Sekundentickaus1Click();
  v.AdvanceBy(3000);
  EXPECT_EQ(PlayTimes("RSECTICK").size(), 3u);
  d().Sekundentickein1Click();
  EXPECT_TRUE(d().Sounds().SecondTickSaved());
  v.AdvanceBy(1000);
  EXPECT_EQ(PlayTimes("RSECTICK").size(), 4u);
}

// A device that appears later hears the tick at once: no gong was played
// meanwhile, so none holds the tick.
TEST_F(ClockTick, NoSoundAtAllWithoutADevice) {
  v.sound.available = false;
  v.memory_settings.params.StartOpt3 = 1;
  v.PowerOn();
  v.AdvanceBy(2500);  // past the hour gong's second
  EXPECT_TRUE(v.sound.events.empty());
  v.sound.available = true;
  v.AdvanceBy(500);
  EXPECT_EQ(v.sound.events, (std::vector<SoundEvent>{{3000, "RSECTICK"}})) << "no hold";
}

// A second hold while one runs does not restart it: the tick is heard again
// from the first whole second past six seconds after the first sound.
TEST_F(ClockTick, OverlappingHoldsEndSixSecondsAfterTheFirst) {
  struct Case {
    std::int64_t first_click;
    std::int64_t tick_heard_again;
  };
  const Case cases[] = {{10001, 17000}, {9999, 16000}};
  for (const Case& c : cases) {
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.memory_settings.params.Stundengong = 0;
    dev.PowerOn();
    dev.At(c.first_click, [&] { dev.device->Panel_LED_KClick(1); });
    dev.At(c.first_click + 5000, [&] { dev.device->Panel_LED_KClick(2); });
    dev.AdvanceBy(c.tick_heard_again);
    std::vector<std::int64_t> ticks;
    for (const SoundEvent& e : dev.sound.Plays("RSECTICK")) {
      if (e.at_ms > c.first_click) {
        ticks.push_back(e.at_ms);
      }
    }
    EXPECT_EQ(ticks, std::vector<std::int64_t>{c.tick_heard_again}) << c.first_click;
    EXPECT_FALSE(dev.scheduler.Armed(TimerId::Timer3)) << c.first_click;
  }
}

TEST_F(ClockTick, AlarmStartsAtSecondOneOrTwoOfItsMinuteOnly) {
  struct Case {
    CivilTime start;
    bool starts;
  };
  const Case cases[] = {
      {{2026, 12, 15, 10, 0, 59, 500}, true},  // first tick 10:01:00, starts at :01
      {{2026, 12, 15, 10, 1, 0, 500}, true},   // first tick at :01
      {{2026, 12, 15, 10, 1, 1, 500}, true},   // first tick at :02
      {{2026, 12, 15, 10, 1, 2, 500}, false},  // first tick at :03: skipped today
  };
  for (const Case& c : cases) {
    VirtualDevice dev(c.start);
    dev.memory_settings.params.StartOpt1 = 1;
    dev.memory_settings.params.StartOpt2 = 1;
    dev.memory_settings.table[1] = SetAlarm(10, 1);
    dev.PowerOn();
    dev.AdvanceBy(3000);
    EXPECT_EQ(dev.device->Alarms().AlarmRinging(), c.starts) << c.start.second;
    EXPECT_EQ(dev.window.brought_to_front, c.starts ? 1 : 0);
  }
}

TEST_F(ClockTick, AlarmsStartOnlyInAlarmMode) {
  v.memory_settings.table[1] = SetAlarm(10, 1);
  v.PowerOn();  // clock mode
  RunUntil(At(10, 1, 5));
  EXPECT_FALSE(d().Alarms().AlarmRinging());
}

TEST_F(ClockTick, SingleDailyAlarmRingsAgainTheNextDay) {
  v.memory_settings.table[1] = SetAlarm(10, 1);
  StartInAlarmMode();
  std::vector<std::int64_t> starts;
  bool was_ringing = false;
  // Acknowledge each ringing by hand a few seconds after it starts.
  for (std::int64_t t = 0; t < At(10, 1, 30) + 2 * 86400000LL; t += 1000) {
    RunUntil(t);
    if (d().Alarms().AlarmRinging() && !was_ringing) {
      starts.push_back(t);
      v.At(t + 3000, [&] { d().BitBtn_QuittierungClick(); });
    }
    was_ringing = d().Alarms().AlarmRinging();
  }
  EXPECT_EQ(starts, (std::vector<std::int64_t>{At(10, 1, 1), At(10, 1, 1) + 86400000LL,
                                               At(10, 1, 1) + 2 * 86400000LL}));
  EXPECT_EQ(d().Alarms().AlarmTable()[1].HandAckCount, 3);
}

TEST_F(ClockTick, NextAlarmPassesOverTheRungAlarmOnlyDuringItsMinute) {
  v.memory_settings.table[1] = SetAlarm(10, 1);
  StartInAlarmMode();
  RunUntil(At(10, 1, 4));
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Alarms().NextAlarm(), 0) << "its own minute: not chosen again at once";
  EXPECT_EQ(v.Row1(), kNoAlarmRow);
  RunUntil(At(10, 2, 10));
  EXPECT_EQ(d().Alarms().NextAlarm(), 1) << "chosen again for tomorrow by the refresh";
  EXPECT_EQ(v.Row1(), "   10:01 ");
}

// Acknowledged in its own minute, the alarm is passed over; once that minute
// is over, only the refresh near second 9 chooses it again.
TEST_F(ClockTick, RefreshChoosesTheNextAlarmNearSecondNine) {
  v.memory_settings.table[1] = SetAlarm(10, 1);
  StartInAlarmMode();
  RunUntil(At(10, 1, 4));
  d().BitBtn_QuittierungClick();
  RunUntil(At(10, 2, 8));
  EXPECT_EQ(v.Row1(), kNoAlarmRow);
  RunUntil(At(10, 2, 9));
  EXPECT_EQ(v.Row1(), "   10:01 ");
}

// An alarm whose start seconds went by outside alarm mode must not stand in
// for the next minute's alarm: the refresh comes only after that one's start.
TEST_F(ClockTick, EnteringAlarmModeLateInAMinuteLeavesTheNextMinutesAlarm) {
  struct Case {
    int second;  // of 10:05, half a second after its tick
    std::vector<std::int32_t> rings;
  };
  const Case cases[] = {
      {0, {10 * 60 + 5, 10 * 60 + 6}},
      {1, {10 * 60 + 5, 10 * 60 + 6}},
      {2, {10 * 60 + 6}},
      {30, {10 * 60 + 6}},
      {59, {10 * 60 + 6}},
  };
  for (const Case& c : cases) {
    VirtualDevice dev;
    dev.memory_settings.table[1] = SetAlarm(10, 5);
    dev.memory_settings.table[2] = SetAlarm(10, 6);
    dev.PowerOn();  // clock mode
    dev.AdvanceBy(At(10, 5, c.second) + 500 - dev.scheduler.Now());
    dev.device->SpeedButton_Uhr_ModusClick(kModeAlarm);
    std::vector<std::int32_t> rings;
    for (int s = 0; s < 150; ++s) {
      const bool was_ringing = dev.device->Alarms().AlarmRinging();
      dev.AdvanceBy(kMsPerSecond);
      if (dev.device->Alarms().AlarmRinging() && !was_ringing) {
        rings.push_back(
            dev.device->Alarms().AlarmTable()[dev.device->Alarms().RingingAlarm()].TimeSort);
        dev.device->BitBtn_QuittierungClick();
      }
    }
    EXPECT_EQ(rings, c.rings) << "alarm mode from 10:05:" << c.second;
  }
}

TEST_F(ClockTick, FollowsThePcClockWhileCoupled) {
  StartInAlarmMode();
  ASSERT_TRUE(d().Face().pc_time_sync_checked);
  v.clock.StepPcClock(3600000);  // the PC clock was set an hour on
  RunUntil(At(10, 0, 59));
  EXPECT_EQ(v.Row0().substr(3, 8), "10:00:59");
  RunUntil(At(10, 1, 0));
  EXPECT_EQ(v.Row0().substr(3, 8), "11:01:00") << "each minute starts on the PC time";
}

// The clock stands for the instant of its last tick. Taking the PC time
// between ticks, or in a tick replayed late, must not make the next tick count
// a second the PC time already holds: the clock would run a second ahead.
struct PcTimeTaken {
  const char* what;
  void (*act)(VirtualDevice& v, std::int64_t minute_start);
};

class PcTimeBetweenTicks : public RunningDevice,
                           public ::testing::WithParamInterface<PcTimeTaken> {};

TEST_P(PcTimeBetweenTicks, KeepsTheSecondOfThePc) {
  StartInAlarmMode();
  GetParam().act(v, At(10, 1, 0));
  for (const int second : {5, 6}) {
    RunUntil(At(10, 1, second));
    // The PC time at this tick is 10:01:0s.250.
    EXPECT_EQ(v.Row0().substr(3, 8), "10:01:0" + std::to_string(second));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ClockTick, PcTimeBetweenTicks,
    ::testing::Values(PcTimeTaken{"ModeKeyJustBeforeATick",
                                  [](VirtualDevice& v, std::int64_t minute_start) {
                                    v.AdvanceBy(minute_start - 100 - v.scheduler.Now());
                                    v.device->SpeedButton_Uhr_ModusClick(kModeAlarm);
                                  }},
                      PcTimeTaken{"MinuteTickReplayedLateWithOneMoreAfterIt",
                                  [](VirtualDevice& v, std::int64_t minute_start) {
                                    v.AdvanceBy(minute_start - 2000 - v.scheduler.Now());
                                    v.scheduler.Stall(2800);
                                    v.AdvanceBy(0);
                                  }}),
    [](const ::testing::TestParamInfo<PcTimeTaken>& info) { return info.param.what; });

TEST_F(ClockTick, ComputerzeitUebernehmenCouplesAndUncouples) {
  v.PowerOn();
  EXPECT_FALSE(d().Face().pc_time_sync_checked);
  v.clock.StepPcClock(120000);
  d().Panel_PopUpClick();
  const std::int64_t before = v.scheduler.Now();
  d().Computerzeituebernehmen1Click();
  EXPECT_EQ(v.scheduler.Now() - before, 600) << "waits 600 ms with the clock running";
  EXPECT_TRUE(d().Face().pc_time_sync_checked);
  EXPECT_FALSE(d().Face().menu_panel_visible);
  EXPECT_EQ(v.Row0(), "   10:02:30   15.12.2026");

  d().Computerzeituebernehmen1Click();
  EXPECT_FALSE(d().Face().pc_time_sync_checked);
  EXPECT_EQ(v.Row0(), "   00:00:01   15.12.2026")
      << "00:00:00 of today, to be set by hand; one tick ran during the wait";
}

TEST_F(ClockTick, LateTickReplaysTheMissedSecondsInOrder) {
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.params.Stundengong = 0;
  v.PowerOn();
  v.AdvanceBy(1000);
  v.scheduler.Stall(2500);  // the event loop was blocked
  v.AdvanceBy(500);
  EXPECT_EQ(v.Row0(), "   10:00:34   15.12.2026");
  EXPECT_EQ(PlayTimes("RSECTICK"), (std::vector<std::int64_t>{1000, 2000, 3000, 4000}))
      << "each replayed second sounds at its own instant, not at the late handler's";
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "   10:00:35   15.12.2026") << "the phase is kept";
}

TEST_F(ClockTick, LongGapMovesTheClockInOneStep) {
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.table[1] = SetAlarm(10, 30);
  v.memory_settings.table[2] = SetAlarm(13, 0);
  v.PowerOn();
  d().SpeedButton_Uhr_ModusClick(kModeAlarm);  // alarm mode, not following the PC
  RunUntil(At(10, 0, 40));
  EXPECT_EQ(d().Alarms().NextAlarm(), 1);
  const std::int64_t slept_at = v.scheduler.Now();
  const std::size_t gongs_before = PlayTimes("GONG1").size();
  v.scheduler.Stall(2 * 3600 * 1000LL);  // the machine slept two hours
  v.AdvanceBy(0);
  EXPECT_EQ(v.Row0(), "02 12:00:40   15.12.2026");
  // The tick of the second after the sleep began was handed over before it.
  EXPECT_EQ(v.sound.events.back(), (SoundEvent{slept_at + 1000, "RSECTICK"}))
      << "no burst of ticks, gongs or alarms";
  EXPECT_FALSE(d().Alarms().AlarmRinging()) << "the 10:30 alarm fell inside the gap";
  EXPECT_EQ(d().Alarms().NextAlarm(), 2);
  EXPECT_EQ(v.Row1(), "   13:00 ");
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "02 12:00:41   15.12.2026");
  EXPECT_EQ(PlayTimes("RSECTICK").back(), v.scheduler.Now());
  EXPECT_EQ(PlayTimes("GONG1").size(), gongs_before) << "the hour gong is not rung late either";
}

TEST_F(ClockTick, VersionLabelDarkensOnlyAtTheStartOfHour20) {
  VirtualDevice dev(CivilTime{2026, 12, 15, 19, 59, 50, 0});
  dev.PowerOn();
  dev.AdvanceBy(9000);
  EXPECT_EQ(dev.device->Face().version_ii_color, kVersionIIColor);
  dev.AdvanceBy(1000);  // 20:00:00: a change of hour, but second 0
  EXPECT_EQ(dev.device->Face().version_ii_color, kVersionIIColor);
}

TEST_F(ClockTick, NestedWaitsEndTogetherAtTheEndOfTheInnermost) {
  v.PowerOn();
  std::vector<std::pair<std::string, std::int64_t>> trace;
  v.At(1000, [&] {
    d().WaitMs(1000);
    trace.push_back({"outer", v.scheduler.Now()});
  });
  v.At(1500, [&] {
    d().WaitMs(1000);
    trace.push_back({"inner", v.scheduler.Now()});
  });
  v.AdvanceBy(5000);
  EXPECT_EQ(trace,
            (std::vector<std::pair<std::string, std::int64_t>>{{"inner", 2500}, {"outer", 2500}}));
  EXPECT_EQ(v.Row0(), "   10:00:35   15.12.2026") << "the clock ran during the waits";
  EXPECT_FALSE(v.scheduler.Armed(TimerId::Delay1));
}

}  // namespace
}  // namespace tempolaris::testing
