/*
 * Checks when DeviceSchedule lets a device be retried, closed or looked at again. Every instant is
 * passed in as an offset from kT0, so limits are tested to the millisecond without waiting.
 */
#include "sound/device_schedule.h"

#include <gtest/gtest.h>

namespace tempolaris {
namespace {

using std::chrono::milliseconds;

const SteadyTime kT0 = SteadyTime{} + std::chrono::hours(1);
const DeviceTiming kTiming{};

TEST(DeviceSchedule, RetriesWithoutADeviceAtMostOnceAMinute) {
  DeviceSchedule s(kTiming);
  s.AttemptMade(kT0);
  EXPECT_FALSE(s.PeriodicRetryDue(kT0 + milliseconds(59'999)));
  EXPECT_TRUE(s.PeriodicRetryDue(kT0 + milliseconds(60'000)));
  EXPECT_EQ(s.NextWake(DeviceState::Unavailable, kT0 + milliseconds(10)),
            kT0 + milliseconds(60'000));
}

TEST(DeviceSchedule, SpacesAttemptsThatSoundsAskFor) {
  DeviceSchedule s(kTiming);
  s.AttemptMade(kT0);
  EXPECT_FALSE(s.DemandRetryAllowed(kT0 + milliseconds(4'999)));
  EXPECT_TRUE(s.DemandRetryAllowed(kT0 + milliseconds(5'000)));
  // Any attempt restarts both counts.
  s.AttemptMade(kT0 + milliseconds(5'000));
  // A minute after the first attempt, but only 55 s after the second, which now counts.
  EXPECT_FALSE(s.PeriodicRetryDue(kT0 + milliseconds(60'000)));
}

TEST(DeviceSchedule, ClosesAnIdleDeviceOnlyAfterTheWholeSilence) {
  DeviceSchedule s(kTiming);
  s.Busy(kT0);
  s.Busy(kT0 + milliseconds(3'000));  // a later sound restarts the silence
  EXPECT_FALSE(s.IdleCloseDue(kT0 + milliseconds(10'999)));
  // The last Busy was at 3000 ms, and 8000 ms of silence end at 11000.
  EXPECT_TRUE(s.IdleCloseDue(kT0 + milliseconds(11'000)));
}

TEST(DeviceSchedule, WakesAnOpenDeviceForHealthChecksAndTheIdleClose) {
  DeviceSchedule s(kTiming);
  s.Busy(kT0);
  EXPECT_EQ(s.NextWake(DeviceState::Open, kT0), kT0 + milliseconds(1'000));
  // A health check would be due at 8500, but the idle close at 8000 comes first.
  EXPECT_EQ(s.NextWake(DeviceState::Open, kT0 + milliseconds(7'500)), kT0 + milliseconds(8'000));
  EXPECT_EQ(s.NextWake(DeviceState::IdleClosed, kT0), SteadyTime::max());
}

}  // namespace
}  // namespace tempolaris
