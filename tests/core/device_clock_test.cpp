// The device clock on its own: its tick's anchor, replay and jump, and how it
// takes the PC time, without a device or a platform.
#include "core/clock/device_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace tempolaris::testing {
namespace {

DeviceTimeMs Ms(const CivilTime& t) {
  DeviceTimeMs ms = 0;
  EncodeCivilTime(t, ms);
  return ms;
}

// Seconds are rounded to the nearest: a timer a little early still counts
// its second, and more than five at once are jumped.
TEST(DeviceClock, TheTickReplaysUpToFiveSecondsAndJumpsFurther) {
  struct Case {
    std::int64_t now_ms;
    std::int64_t seconds;
    bool jump;
  };
  // One clock anchored at 0, asked at each instant in turn.
  const Case cases[] = {
      {499, 0, false},  {500, 1, false},  {1400, 0, false},
      {1500, 1, false}, {7400, 5, false}, {13600, 7, true},
  };
  DeviceClock clock;
  clock.Anchor(0);
  for (const Case& c : cases) {
    const DeviceClock::Due due = clock.TakeDue(c.now_ms);
    EXPECT_EQ(due.seconds, c.seconds) << c.now_ms;
    EXPECT_EQ(due.jump, c.jump) << c.now_ms;
  }
}

TEST(DeviceClock, ReplayedSecondsStandForTheirOwnInstants) {
  DeviceClock clock;
  clock.Anchor(10000);
  clock.SetTime(Ms({2026, 12, 15, 10, 0, 0, 0}));
  const DeviceClock::Due due = clock.TakeDue(13000);
  ASSERT_EQ(due.seconds, 3);
  std::vector<std::int64_t> instants;
  for (std::int64_t i = due.seconds - 1; i >= 0; --i) {
    clock.StandFor(clock.ReplayedInstant(i));
    instants.push_back(*clock.TickDue());
    clock.CountSecond();
  }
  EXPECT_EQ(instants, (std::vector<std::int64_t>{11000, 12000, 13000}));
  EXPECT_EQ(DecodeCivilTime(clock.DeviceTime()), (CivilTime{2026, 12, 15, 10, 0, 3, 0}));
}

TEST(DeviceClock, AJumpIsOneMoveThatSleptThroughIt) {
  DeviceClock clock;
  const DeviceTimeMs from = Ms({2026, 12, 15, 10, 0, 0, 0});
  clock.SetTime(from);
  const ClockMove move = clock.Jump(3600);
  EXPECT_EQ(move.from, from);
  EXPECT_EQ(move.to, from + kMsPerHour);
  EXPECT_EQ(move.slept_ms, kMsPerHour);
  EXPECT_EQ(clock.DeviceTime(), move.to);
}

// The PC time is read back to the clock's last tick; a change of the PC's
// offset from UTC since it was last taken is returned, once.
TEST(DeviceClock, TakesThePcTimeAtItsLastTickAndNoticesZoneSteps) {
  DeviceClock clock;
  clock.Anchor(0);
  clock.TakeDue(1000);
  clock.StandFor(1000);
  clock.CountSecond();
  clock.StandFor(std::nullopt);
  const CivilTime pc{2026, 3, 29, 3, 0, 5, 0};
  struct Case {
    const char* what;
    std::int32_t offset_s;
    std::int64_t zone_step;
  };
  const Case cases[] = {
      {"first reading: nothing known", 3600, 0},
      {"daylight saving starts", 7200, kMsPerHour},
      {"no change", 7200, 0},
      {"daylight saving ends", 3600, -kMsPerHour},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock.TakePcTime(pc, 1400, c.offset_s), c.zone_step) << c.what;
    EXPECT_EQ(clock.DeviceTime(), Ms(pc) - 400) << c.what;
    EXPECT_EQ(clock.CurSec(), 4) << "the parts follow: " << c.what;
  }
  clock.FollowPc(false, 0);
  EXPECT_EQ(clock.TakePcTime(pc, 1400, 0), 0) << "unchecking forgets the offset";
}

TEST(DeviceClock, FollowingThePcAndSettingByHandExcludeEachOther) {
  DeviceClock clock;
  EXPECT_FALSE(clock.FollowsPc());
  clock.SetByHand();
  EXPECT_TRUE(clock.ClockSetByHand());
  clock.FollowPc(true, 3600);
  EXPECT_TRUE(clock.FollowsPc());
  EXPECT_FALSE(clock.ClockSetByHand());
  clock.SetByHand();
  EXPECT_FALSE(clock.FollowsPc());
  clock.SetFollowsPc(true);
  EXPECT_TRUE(clock.ClockSetByHand()) << "a start record's setting leaves the hand's mark";
}

TEST(DeviceClock, EachHourIsNewOnceUntilForgotten) {
  DeviceClock clock;
  clock.TakeDecodedParts({2026, 12, 15, 10, 59, 59, 0});
  EXPECT_TRUE(clock.NewHourBegun());
  EXPECT_FALSE(clock.NewHourBegun());
  clock.TakeDecodedParts({2026, 12, 15, 11, 0, 0, 0});
  EXPECT_TRUE(clock.NewHourBegun());
  clock.ForgetHour();
  EXPECT_TRUE(clock.NewHourBegun());
}

// A date that does not exist changes nothing; one that does is taken to the
// whole second.
TEST(DeviceClock, SetToRefusesADateThatDoesNotExist) {
  DeviceClock clock;
  clock.SetTime(Ms({2026, 2, 28, 9, 30, 0, 0}));
  clock.DecodeDeviceTime();
  for (const CivilTime& wrong :
       {CivilTime{2026, 2, 29, 10, 0, 0, 0}, CivilTime{2026, 4, 31, 10, 0, 0, 0},
        CivilTime{2026, 1, 1, 24, 0, 0, 0}}) {
    EXPECT_FALSE(clock.SetTo(wrong)) << wrong.day << "." << wrong.month;
    EXPECT_EQ(clock.DeviceTime(), Ms({2026, 2, 28, 9, 30, 0, 0}));
    EXPECT_EQ(clock.CurDay(), 28);
  }
  EXPECT_TRUE(clock.SetTo({2024, 2, 29, 12, 0, 5, 700}));
  EXPECT_EQ(clock.DeviceTime(), Ms({2024, 2, 29, 12, 0, 5, 0}));
  EXPECT_EQ(clock.CurYear(), 2024);
  clock.SetTime(Ms({2026, 2, 28, 9, 30, 0, 0}));
  clock.DecodeDeviceTime();
  clock.SetToStartOfPartsDate();
  EXPECT_EQ(clock.DeviceTime(), Ms({2026, 2, 28, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace tempolaris::testing
