/*
 * Checks the functions that sort, count and search the alarm table, on plain arrays without a
 * running device. Slots count from 1, so a slot number of 0 can stand for "none". The tests start
 * from a table of initial records, put alarms into chosen slots and compare the slots or numbers
 * that come back. Sorting goes by the TimeSort key, while the check for a taken time goes by hour
 * and minute.
 */
#include "core/alarms/alarm_table.h"

#include <gtest/gtest.h>

namespace tempolaris {
namespace {

// The sort key is the minute of the day: 22:00 gives 22 * 60 + 0 = 1320. Fields not set here keep
// their initial values.
TAlarmRecord SetAlarm(int hour, int minute, int channel = 1) {
  TAlarmRecord r = kInitialAlarmRecord;
  r.TimeSort = hour * 60 + minute;
  r.Hour = static_cast<std::uint16_t>(hour);
  r.Minute = static_cast<std::uint16_t>(minute);
  r.Channel = static_cast<std::uint16_t>(channel);
  r.IsSet = 1;
  return r;
}

AlarmTableArray EmptyTable() {
  AlarmTableArray t{};
  // Entry 0 stays zeroed, as it is not a slot.
  for (int i = 1; i <= kAlarmSlots; ++i) {
    t[i] = kInitialAlarmRecord;
  }
  return t;
}

TEST(SortAlarmTable, PutsAlarmsFirstInTimeOrderAndEmptySlotsByTheirKeys) {
  AlarmTableArray t = EmptyTable();
  t[2] = kDeletedAlarmRecord;
  t[3] = SetAlarm(22, 0);
  t[5] = RepairedAlarmRecord(3);
  t[9] = SetAlarm(7, 0);
  // Midnight has key 0 and must still come before the empty slots.
  t[24] = SetAlarm(0, 0);
  SortAlarmTable(t);
  EXPECT_EQ(t[1].TimeSort, 0);
  EXPECT_EQ(t[2].TimeSort, 7 * 60);
  EXPECT_EQ(t[3].TimeSort, 22 * 60);
  // From slot 4 on only the order of the keys is checked, not which empty record stands where.
  for (int i = 4; i < kAlarmSlots; ++i) {
    EXPECT_LE(t[i].TimeSort, t[i + 1].TimeSort) << i;
  }
  // The deleted record put into slot 2 has the greatest key of this table and ends up last.
  EXPECT_EQ(t[24].TimeSort, kDeletedTimeSort);
}

TEST(SortAlarmTable, ReportsWhereEachRecordWent) {
  AlarmTableArray t = EmptyTable();
  // The channels serve as marks: they travel with the records and show which one landed where.
  t[1] = SetAlarm(22, 0, 3);
  t[2] = SetAlarm(7, 0, 1);
  t[3] = SetAlarm(12, 0, 2);
  const AlarmSlotMoves moves = SortAlarmTable(t);
  EXPECT_EQ(moves[0], 0);
  const int channel_of_old_slot[] = {0, 3, 1, 2};
  for (int old_slot = 1; old_slot <= 3; ++old_slot) {
    EXPECT_EQ(t[moves[old_slot]].Channel, channel_of_old_slot[old_slot]) << old_slot;
  }
  // The 22:00 alarm went from slot 1 to slot 3; the index is the old slot and the value the new
  // one.
  EXPECT_EQ(moves[1], 3);
}

TEST(SortAlarmTable, NegativeKeysSortFirst) {
  AlarmTableArray t = EmptyTable();
  t[4].TimeSort = -5;
  SortAlarmTable(t);
  EXPECT_EQ(t[1].TimeSort, -5);
}

TEST(CountSetAlarms, CountsOnlyTheSlotsInUse) {
  AlarmTableArray t = EmptyTable();
  t[1] = SetAlarm(1, 0);
  t[8] = SetAlarm(2, 0);
  t[9] = SetAlarm(3, 0);
  t[24] = SetAlarm(4, 0);
  // The limit is inclusive: slots 1, 8, 9 and 24 are in use, so 12 gives 3 and 8 gives 2.
  EXPECT_EQ(CountSetAlarms(t, 24), 4);
  EXPECT_EQ(CountSetAlarms(t, 12), 3);
  EXPECT_EQ(CountSetAlarms(t, 8), 2);
}

TEST(AlarmTimeTaken, ComparesHourAndMinuteOfOtherSlots) {
  AlarmTableArray t = EmptyTable();
  t[1] = SetAlarm(7, 0);
  t[2] = SetAlarm(8, 30);
  t[3] = SetAlarm(7, 0);
  t[3].TimeSort = 999;  // the sort key is not what is compared
  // The second argument is the number of slots searched, the third the slot whose time is asked
  // about, which must not match itself.
  EXPECT_TRUE(AlarmTimeTaken(t, 3, 1));
  EXPECT_FALSE(AlarmTimeTaken(t, 3, 2));
  EXPECT_FALSE(AlarmTimeTaken(t, 2, 1)) << "slot 3 lies outside the counted range";
  EXPECT_FALSE(AlarmTimeTaken(t, 0, 1));
}

class FindNextAlarmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three alarms in time order, built anew for each test, so flags set in one do not reach
    // another.
    t = EmptyTable();
    t[1] = SetAlarm(7, 0);
    t[2] = SetAlarm(12, 30);
    t[3] = SetAlarm(22, 0);
  }
  AlarmTableArray t;
};

TEST_F(FindNextAlarmTest, ChoosesTheNextOfTodayOrTheFirstOfTomorrow) {
  struct Case {
    int now_minute;
    std::uint8_t expected;
  };
  // At 7:00 slot 1 is still found, at 7:01 slot 2. After 22:00 nothing is left today, so the
  // search begins again at slot 1.
  const Case cases[] = {
      {0, 1},           {7 * 60, 1} /* the current minute still counts */,
      {7 * 60 + 1, 2},  {12 * 60 + 30, 2},
      {22 * 60 + 1, 1}, {23 * 60 + 10, 1} /* second pass */,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNextAlarm(t, 3, c.now_minute, 0), c.expected) << c.now_minute;
  }
}

TEST_F(FindNextAlarmTest, PassesOverTriggeredInactiveAndExcludedSlots) {
  // The changes add up: slot 1 drops out, then slot 2, and with slot 3 excluded the result is 0
  // for "none".
  t[1].Triggered = 1;
  EXPECT_EQ(FindNextAlarm(t, 3, 6 * 60, 0), 2);
  t[2].Active = 0;
  EXPECT_EQ(FindNextAlarm(t, 3, 6 * 60, 0), 3);
  EXPECT_EQ(FindNextAlarm(t, 3, 6 * 60, 3), 0);
  EXPECT_EQ(FindNextAlarm(t, 3, 23 * 60, 3), 0) << "the second pass passes over them too";
}

TEST_F(FindNextAlarmTest, SearchesOnlyTheCountedSlots) {
  // At 20:00 the 22:00 alarm in slot 3 would be next, but only two slots are counted, so the
  // search goes on to tomorrow's slot 1.
  EXPECT_EQ(FindNextAlarm(t, 2, 20 * 60, 0), 1);
  EXPECT_EQ(FindNextAlarm(t, 0, 0, 0), 0);
  EXPECT_EQ(FindNextAlarm(t, 200, 20 * 60, 0), 3) << "a count beyond the table is bounded";
}

}  // namespace
}  // namespace tempolaris
