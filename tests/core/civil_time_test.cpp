/*
 * Pins down the conversion between calendar parts and one millisecond count: which dates count as
 * real, that encoding and decoding undo each other, and that a refused time leaves the caller's
 * result alone. The checks are plain function calls, with no device behind them.
 */
#include "core/text/civil_time.h"

#include <gtest/gtest.h>

namespace tempolaris {
namespace {

TEST(CivilTime, RejectsDatesThatDoNotExist) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // The century rule needs both 1900 and 2000: divisible by 100 makes 1900 a common year,
  // divisible by 400 keeps 2000 a leap year. Year 0 is refused, so 1 is the lowest.
  const Case cases[] = {
      {2026, 2, 28, true},  {2026, 2, 29, false}, {2024, 2, 29, true},  {1900, 2, 29, false},
      {2000, 2, 29, true},  {2026, 4, 31, false}, {2026, 12, 31, true}, {2026, 13, 1, false},
      {2026, 0, 1, false},  {2026, 1, 0, false},  {2026, 1, 32, false}, {0, 1, 1, false},
      {9999, 12, 31, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CivilTime, EncodeDecodeRoundTripsAcrossMonthYearAndLeapDay) {
  const CivilTime times[] = {
      {2009, 1, 1, 0, 0, 0, 0},       {2024, 2, 29, 23, 59, 59, 999}, {1999, 12, 31, 12, 0, 1, 5},
      {2026, 12, 15, 10, 0, 30, 250}, {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 0},
  };
  for (const CivilTime& t : times) {
    DeviceTimeMs ms = 0;
    ASSERT_TRUE(EncodeCivilTime(t, ms));
    EXPECT_EQ(DecodeCivilTime(ms), t) << t.year << "-" << t.month << "-" << t.day;
  }
}

TEST(CivilTime, OneSecondAfterTheLastOfTheYearIsNewYear) {
  DeviceTimeMs ms = 0;
  ASSERT_TRUE(EncodeCivilTime({2026, 12, 31, 23, 59, 59, 0}, ms));
  EXPECT_EQ(DecodeCivilTime(ms + kMsPerSecond), (CivilTime{2027, 1, 1, 0, 0, 0, 0}));
}

TEST(CivilTime, RejectsImpossibleTimesOfDay) {
  // The 7 is a marker: still there at the end, it proves that no refusal wrote to the output.
  DeviceTimeMs ms = 7;
  EXPECT_FALSE(EncodeCivilTime({2026, 1, 1, 24, 0, 0, 0}, ms));
  EXPECT_FALSE(EncodeCivilTime({2026, 1, 1, 0, 60, 0, 0}, ms));
  EXPECT_FALSE(EncodeCivilTime({2026, 1, 1, 0, 0, 60, 0}, ms));
  EXPECT_EQ(ms, 7);
}

}  // namespace
}  // namespace tempolaris
