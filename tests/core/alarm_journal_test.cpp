// The journal part alone, on its file kept in memory: what it records, when
// it reads, what it drops, and how a refusing file is said.
#include "core/journal/alarm_journal.h"

#include <gtest/gtest.h>

#include "core/journal/journal_csv.h"
#include "fake/virtual_platform.h"

namespace tempolaris {
namespace {

// Day number the tests count from. They work with distances to it, such as kToday - 3, and At
// scales it by kMsPerDay.
constexpr std::int64_t kToday = 739600;

// Puts a day number and a time of day on one millisecond axis: At(kToday, 7, 2) lies 25,320,000 ms
// after the start of kToday.
DeviceTimeMs At(std::int64_t day, int h, int m) {
  return day * kMsPerDay + h * kMsPerHour + m * kMsPerMinute;
}

// The minute is a minute of the day and goes to At whole, with hour 0, so 420 gives 07:00. The
// default text ends in blanks so that a journal which fails to trim it is noticed.
RingingStart StartOf(std::int64_t day, int minute, std::string text = "Tabletten     ") {
  return RingingStart{1, minute, std::move(text), day, At(day, 0, minute), std::nullopt, 0};
}

// Members are built in the order they are declared, so the scheduler must stand before the window
// that refers to it, and both the file and the window before the journal.
class AlarmJournalTest : public ::testing::Test {
 protected:
  testing::VirtualScheduler scheduler;
  testing::RecordingWindow window{scheduler};
  testing::MemoryJournal file;
  AlarmJournal journal{file, window};

  // Plays one complete ringing that lasts a minute. The line reaches the file with the second
  // call, so a test that needs an entry has to make both.
  void Ring(std::int64_t day, int minute, AlarmEnd how) {
    journal.RingingStarted(StartOf(day, minute));
    journal.RingingEnded(how, At(day, 0, minute + 1));
  }
};

TEST_F(AlarmJournalTest, AnEntryIsWrittenAsTheRingingEndsWithItsTextTrimmed) {
  journal.RingingStarted(StartOf(kToday, 420));
  EXPECT_TRUE(file.lines.empty());
  journal.RingingEnded(AlarmEnd::HandSpace, At(kToday, 7, 2));
  // The first entry brings the header with it, hence two lines for one ringing.
  ASSERT_EQ(file.lines.size(), 2u);
  EXPECT_EQ(file.lines[0], JournalHeader());
  const std::optional<JournalEntry> e = ParseJournalLine(file.lines[1]);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text, "Tabletten");
  EXPECT_EQ(e->end, AlarmEnd::HandSpace);
  EXPECT_EQ(e->ended, At(kToday, 7, 2));
  // An end without a ringing alarm writes nothing.
  journal.RingingEnded(AlarmEnd::ProgramEnded, At(kToday, 8, 0));
  EXPECT_EQ(file.lines.size(), 2u);
}

TEST_F(AlarmJournalTest, TheFileIsNotReadUntilItsPastIsAskedFor) {
  Ring(kToday, 420, AlarmEnd::ByItself);
  EXPECT_EQ(file.reads, 0);
  journal.Load(kToday);
  journal.Load(kToday);
  // The second Load finds the past already in memory and leaves the file alone.
  EXPECT_EQ(file.reads, 1);
  // The entry was recorded in this run and also stands in the file that Load read, yet it must be
  // listed once.
  EXPECT_EQ(journal.Entries().size(), 1u);
}

TEST_F(AlarmJournalTest, LoadKeepsTheGoodLinesAroundDamagedOnesAndDropsOnlyOldEntries) {
  // These two lie on either side of the limit: an entry exactly kJournalKeepDays old stays, one
  // day older goes.
  Ring(kToday - kJournalKeepDays - 1, 420, AlarmEnd::HandKey);  // too old
  Ring(kToday - kJournalKeepDays, 420, AlarmEnd::HandKey);      // just kept
  file.lines.push_back("15.12.2026,07:00,3,\"kaputt");
  Ring(kToday, 420, AlarmEnd::ByItself);
  // Cuts a good line short, as a broken-off write would leave it, to get a second damaged line
  // after the last good one.
  const std::string cut = file.lines.back().substr(0, 30);
  file.lines.push_back(cut);
  journal.Load(kToday);
  ASSERT_EQ(journal.Entries().size(), 2u);
  EXPECT_EQ(journal.Entries()[0].day, kToday - kJournalKeepDays);
  EXPECT_EQ(journal.Entries()[1].day, kToday);
  EXPECT_EQ(journal.DamagedLines(), 2);
  // The file was rewritten once without the old entry; damaged lines stay as they were.
  EXPECT_EQ(file.replaces, 1);
  // Six lines stood in the file: the header, the old entry, the kept one, the open quote, today's
  // and the cut one. Dropping the old entry leaves five, in the same order.
  ASSERT_EQ(file.lines.size(), 5u);
  EXPECT_EQ(file.lines[0], JournalHeader());
  EXPECT_EQ(ParseJournalLine(file.lines[1])->day, kToday - kJournalKeepDays);
  EXPECT_EQ(file.lines[2], "15.12.2026,07:00,3,\"kaputt");
  EXPECT_EQ(file.lines[4], cut);
}

TEST_F(AlarmJournalTest, NothingOldNoRewrite) {
  // Three days old is within the limit, so Load has nothing to drop and must not touch the file.
  Ring(kToday - 3, 420, AlarmEnd::HandKey);
  journal.Load(kToday);
  EXPECT_EQ(file.replaces, 0);
}

TEST_F(AlarmJournalTest, ARefusedWriteIsSaidOnceAndTheEntriesAreKeptAndWrittenLater) {
  file.refuse_writes = true;
  Ring(kToday, 420, AlarmEnd::HandKey);
  Ring(kToday, 480, AlarmEnd::ByItself);
  journal.Missed({2, 540, "Arzt", kToday, MissReason::Asleep, At(kToday, 10, 0)});
  // Three entries were refused, two ringings and a missed alarm, but the user is told once.
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_NE(window.errors[0].find("konnte nicht geschrieben werden"), std::string::npos);
  journal.Load(kToday);
  // The file took none of these, so they can only come from memory.
  EXPECT_EQ(journal.Entries().size(), 3u);
  // Once the file takes lines again, none of them is lost.
  file.refuse_writes = false;
  Ring(kToday, 600, AlarmEnd::HandNotice);
  // The header, the three entries held back and the new one make five lines.
  EXPECT_EQ(file.lines.size(), 5u);
  EXPECT_EQ(window.errors.size(), 1u);
}

TEST_F(AlarmJournalTest, AnUnreadableFileIsSaidAndThisRunsEntriesStillShow) {
  file.refuse_reads = true;
  Ring(kToday, 420, AlarmEnd::HandKey);
  journal.Load(kToday);
  EXPECT_EQ(window.errors.size(), 1u);
  EXPECT_EQ(journal.Entries().size(), 1u);
  // Replacing a file that could not be read would wipe out the past it still holds.
  EXPECT_EQ(file.replaces, 0);
}

TEST_F(AlarmJournalTest, ExportWritesTheRangeSortedByDateAndTimeWithTheHeader) {
  // Recorded out of time order on purpose, so that the sorted export cannot come out right by
  // chance.
  Ring(kToday, 480, AlarmEnd::HandKey);
  Ring(kToday - 1, 420, AlarmEnd::ByItself);
  Ring(kToday, 420, AlarmEnd::HandKey);
  Ring(kToday - 5, 420, AlarmEnd::HandKey);  // outside the range
  journal.Load(kToday);
  ASSERT_TRUE(journal.Export("/tmp/x.csv", kToday - 1, kToday).ok);
  const std::vector<std::string>& out = file.exports["/tmp/x.csv"];
  // Both ends of the range count: the header, one entry of the day before and two of today.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], JournalHeader());
  EXPECT_EQ(ParseJournalLine(out[1])->day, kToday - 1);
  EXPECT_EQ(ParseJournalLine(out[2])->minute, 420);
  EXPECT_EQ(ParseJournalLine(out[3])->minute, 480);
  // The first day is taken from all entries, including the one outside the exported range.
  EXPECT_EQ(journal.FirstDay(), kToday - 5);
}

}  // namespace
}  // namespace tempolaris
