/*
 * Drives ModeEditors alone, with no device around it. The mode is set by StartIn or EnterMode,
 * then the editor is given something to edit: a time and its row through BeginClockSetting, or a
 * record through BeginAlarmEntry and ShowRecord. Cursor moves then choose the field, and steps
 * change the value of the field under the cursor. That order matters throughout, since the
 * cursor's place decides what a step changes and a missing channel keeps it from moving at all.
 */
#include "core/editors/mode_editors.h"

#include <gtest/gtest.h>

#include <vector>

namespace tempolaris::testing {
namespace {

// One editor runs through all the steps, so each row of the table builds on the one before and
// their order cannot be changed. Tag 0 leaves the mode as it is but still counts: in mode 4 with 2
// entries it gives previous mode 4 and 3 entries. ReturnToMode changes the mode and the previous
// mode, yet leaves the count at 3.
TEST(ModeEditors, ModeChangesRecordThePreviousModeAndCountEntries) {
  struct Step {
    const char* what;
    int tag;  // -1: "OK" returns to alarm mode without a key
    std::uint8_t mode, prev;
    std::uint32_t entries;
  };
  const Step steps[] = {
      {"key 2", 2, 2, 1, 1},   {"key 4", 4, 4, 2, 2}, {"window", 0, 4, 4, 3},
      {"no key", -1, 2, 4, 3}, {"key 1", 1, 1, 2, 4},
  };
  ModeEditors e;
  e.StartIn(kModeClock);
  EXPECT_EQ(e.PrevModus(), kModeClock);
  EXPECT_EQ(e.ModeEntries(), 0u);
  for (const Step& s : steps) {
    s.tag < 0 ? e.ReturnToMode(kModeAlarm) : e.EnterMode(s.tag);
    EXPECT_EQ(e.Modus(), s.mode) << s.what;
    EXPECT_EQ(e.PrevModus(), s.prev) << s.what;
    EXPECT_EQ(e.ModeEntries(), s.entries) << s.what;
  }
}

// Each press from the first field of the row; the cursor stops at both ends.
TEST(ModeEditors, CursorWalksTheFieldsOfEachRowWithoutWrapping) {
  // The three lists run in parallel: entry i of columns and fields is what holds after press i.
  // The loop takes its length from presses, so the other two must be at least as long.
  struct Walk {
    std::uint8_t mode;
    std::vector<int> presses;  // -1 left, +1 right
    std::vector<int> columns;
    std::vector<EditField> fields;
  };
  const Walk walks[] = {
      {kModeSetClock,
       {-1, +1, +1, +1, +1, +1, +1, -1},
       {3, 6, 9, 14, 17, 20, 20, 17},
       {EditField::Hour, EditField::Minute, EditField::Second, EditField::Day, EditField::Month,
        EditField::Year, EditField::Year, EditField::Month}},
      {kModeAlarmEntry,
       {-1, +1, +1, +1, +1, -1, -1, -1, -1},
       {0, 3, 6, 9, 9, 6, 3, 0, 0},
       {EditField::Channel, EditField::Hour, EditField::Minute, EditField::Text, EditField::Text,
        EditField::Minute, EditField::Hour, EditField::Channel, EditField::Channel}},
  };
  // The channel must not be 0, or the walk through the alarm row would be refused at its first
  // field.
  TAlarmRecord r{};
  r.Channel = 2;
  for (const Walk& w : walks) {
    ModeEditors e;
    e.StartIn(kModeClock);
    e.EnterMode(w.mode);
    if (w.mode == kModeSetClock) {
      e.BeginClockSetting(CivilTime{2026, 1, 1, 0, 0, 0, 0}, "row");
    } else {
      e.BeginAlarmEntry(1);
      e.ShowRecord(r, true);
    }
    for (std::size_t i = 0; i < w.presses.size(); ++i) {
      e.MoveCursor(w.presses[i]);
      EXPECT_EQ(e.CursorCol(), w.columns[i]) << int(w.mode) << " press " << i;
      EXPECT_EQ(e.SelectedField(), w.fields[i]) << int(w.mode) << " press " << i;
    }
    EXPECT_TRUE(e.CursorKeyUsed());
  }
}

// Alarm mode has no field to edit, so the cursor stays at column 0 and a step key is not accepted
// either.
TEST(ModeEditors, CursorKeysMoveNothingWhereTheModeEditsNothing) {
  ModeEditors e;
  e.StartIn(kModeAlarm);
  EXPECT_EQ(e.MoveCursor(+1), ModeEditors::CursorMove::None);
  EXPECT_EQ(e.CursorCol(), 0);
  EXPECT_FALSE(e.TakeStepKey());
}

// The channel to leave the first field comes from the record under edit, not
// from what the row shows.
TEST(ModeEditors, ChannelComesFromTheRecordUnderEdit) {
  TAlarmRecord r{};
  r.Channel = 3;
  r.Hour = 7;
  r.Minute = 5;
  ModeEditors e;
  e.StartIn(kModeAlarm);
  e.EnterMode(kModeAlarmEntry);
  e.BeginAlarmEntry(2);
  EXPECT_EQ(e.MoveCursor(+1), ModeEditors::CursorMove::NoChannel) << "no record shown yet";
  EXPECT_EQ(e.CursorCol(), 0);
  e.ShowRecord(r, false);
  EXPECT_EQ(e.MoveCursor(+1), ModeEditors::CursorMove::NoChannel) << "shown without its channel";
  e.ShowRecord(r, true);
  EXPECT_EQ(e.EditChannel(), 3);
  EXPECT_EQ(e.EditHour(), 7);
  EXPECT_EQ(e.EditMinute(), 5);
  EXPECT_EQ(e.MoveCursor(+1), ModeEditors::CursorMove::Placed);
  EXPECT_EQ(e.CursorCol(), 3);
  EXPECT_EQ(e.CursorWidth(), kCursorWidth2);
  // Back from the hour to the channel, because a missing channel is refused only on leaving that
  // first field. From column 3 the last check would not test it.
  e.MoveCursor(-1);
  e.ShowNoRecord();
  EXPECT_EQ(e.MoveCursor(+1), ModeEditors::CursorMove::NoChannel);
}

// Each value wraps within its own range and carries nothing over: 55 minutes and a step of 5 give
// 0, and hour 0 goes down to 23. Minute 3 is refused going down, as a whole step does not fit
// below it, while minute 0 wraps to 55.
TEST(ModeEditors, AlarmValuesStepWithinTheirRangesAndRefuseWhatCannotBe) {
  struct Case {
    const char* what;
    int rights;  // from the channel
    std::uint8_t channel;
    std::uint16_t hour, minute;
    int step;
    ModeEditors::AlarmStep::Outcome outcome;
    AlarmField field;
    int value;
  };
  using S = ModeEditors::AlarmStep;
  const Case cases[] = {
      {"channel up past 4", 0, 4, 0, 0, +1, S::Stepped, AlarmField::Channel, 1},
      {"channel down from 1", 0, 1, 0, 0, -1, S::Stepped, AlarmField::Channel, 4},
      {"channel 0 down", 0, 0, 0, 0, -1, S::ChannelZero, AlarmField::Channel, 0},
      {"hour down from 0", 1, 1, 0, 0, -1, S::Stepped, AlarmField::Hour, 23},
      {"minute up by the step", 2, 1, 0, 55, +1, S::Stepped, AlarmField::Minute, 0},
      {"minute down from 0", 2, 1, 0, 0, -1, S::Stepped, AlarmField::Minute, 55},
      {"minute below the step", 2, 1, 0, 3, -1, S::MinuteBelowStep, AlarmField::Minute, 0},
      {"text wraps", 3, 1, 0, 0, -1, S::Stepped, AlarmField::Text, 12},
  };
  for (const Case& c : cases) {
    TAlarmRecord r{};
    r.Channel = c.channel;
    r.Hour = c.hour;
    r.Minute = c.minute;
    ModeEditors e;
    e.StartIn(kModeAlarmEntry);
    e.BeginAlarmEntry(1);
    e.ShowRecord(r, true);
    for (int i = 0; i < c.rights; ++i) {
      e.MoveCursor(+1);
    }
    ASSERT_TRUE(e.TakeStepKey());
    // The minute step is 5 and the highest text index 12, which is why text 0 stepped down gives
    // 12.
    const S s = e.StepAlarmField(c.step, 5, 12);
    EXPECT_EQ(s.outcome, c.outcome) << c.what;
    // A refused step is judged by its outcome alone; the field and value in those rows of the
    // table are not compared.
    if (c.outcome == S::Stepped) {
      EXPECT_EQ(s.field, c.field) << c.what;
      EXPECT_EQ(s.value, c.value) << c.what;
    }
  }
}

TEST(ModeEditors, ClockValuesStepFromTheClockAndTheRowIsKept) {
  ModeEditors e;
  e.StartIn(kModeClock);
  e.EnterMode(kModeSetClock);
  e.BeginClockSetting(CivilTime{2026, 4, 30, 23, 59, 58, 0}, "   23:59:58   30.04.2026  x");
  // The row is kept up to the end of the year, 24 characters, and the "  x" behind it is dropped.
  EXPECT_EQ(e.SavedRow0(), "   23:59:58   30.04.2026");
  ASSERT_TRUE(e.TakeStepKey());
  e.StepClockField(+1);  // hour past 23
  // Two moves lead from the hour past the minute to the second, where 58 becomes 57. One more
  // reaches the day, where 30 becomes 31. The hour going from 23 to 0 before that has not moved
  // the day.
  e.MoveCursor(+1);
  e.MoveCursor(+1);
  e.StepClockField(-1);
  e.MoveCursor(+1);
  ASSERT_TRUE(e.TakeStepKey());
  e.StepClockField(+1);  // the 31st of April, left for the clock to refuse
  EXPECT_EQ(e.ClockValues().hour, 0);
  EXPECT_EQ(e.ClockValues().second, 57);
  EXPECT_EQ(e.ClockValues().day, 31);
  EXPECT_EQ(e.ClockValues().month, 4);
  EXPECT_EQ(e.ClockValues().year, 2026);
}

}  // namespace
}  // namespace tempolaris::testing
