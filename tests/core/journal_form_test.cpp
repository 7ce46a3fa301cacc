// The window "Verlauf" on the device: a small journal seeded in its file, the
// month grid and what each cell says, the keyboard, the month arrows and the
// export.
#include "core/windows/journal_form.h"

#include <gtest/gtest.h>

#include "core/journal/journal_csv.h"
#include "device_fixture.h"

namespace tempolaris {
namespace {

using testing::VirtualDevice;

// Takes int for ease of calling; the casts are needed because brace initialisation does not allow
// narrowing to 16 bits.
std::int64_t Day(int y, int m, int d) {
  DeviceTimeMs ms = 0;
  EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                            static_cast<std::uint16_t>(d), 0, 0, 0, 0},
                  ms);
  return DayOf(ms);
}

DeviceTimeMs At(std::int64_t day, int h, int m) {
  return day * kMsPerDay + h * kMsPerHour + m * kMsPerMinute;
}

// Builds an entry for slot 1. A missed one gets a reason and a report time of 09:00 but no start;
// any other starts on its minute and ends ended_after minutes later.
JournalEntry Entry(std::int64_t day, int minute, const std::string& text, AlarmEnd end,
                   int ended_after = 2) {
  JournalEntry e;
  e.day = day;
  e.minute = minute;
  e.slot = 1;
  e.text = text;
  e.end = end;
  if (end == AlarmEnd::Missed) {
    e.reason = MissReason::Asleep;
    e.ended = At(day, 9, 0);
  } else {
    // The minute of the day goes in as minutes of hour 0, which works because At only adds: 420
    // gives 07:00.
    e.started = At(day, 0, minute);
    e.ended = At(day, 0, minute + ended_after);
  }
  return e;
}

// Seeds one alarm and six journal entries before PowerOn, then starts the device on 15.12.2026.
class JournalFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAlarmRecord morning = kInitialAlarmRecord;
    morning.IsSet = 1;
    morning.Hour = 7;
    morning.Minute = 0;
    // The same time as a minute of the day: 7 * 60.
    morning.TimeSort = 420;
    morning.TextIndex = 1;
    v.memory_settings.table[1] = morning;
    v.memory_settings.texts[1] = "Morgenpillen";
    // The first of the month, so dec + 13 is the 14th. The entry at minute 1200, 20:00, belongs to
    // no alarm in the table, and the one of 20 November is the oldest.
    const std::int64_t dec = Day(2026, 12, 1);
    for (const JournalEntry& e :
         {Entry(dec + 13, 420, "Morgenpillen", AlarmEnd::HandKey),
          Entry(dec + 12, 420, "Morgenpillen", AlarmEnd::ByItself, 1),
          Entry(dec + 11, 420, "Morgenpillen", AlarmEnd::Missed),
          Entry(dec + 10, 420, "Morgenpillen", AlarmEnd::ProgramEnded, 0),
          Entry(dec + 13, 1200, "Alt", AlarmEnd::HandSpace),
          Entry(Day(2026, 11, 20), 420, "Morgenpillen", AlarmEnd::HandNotice)}) {
      v.journal.Append(JournalHeader(), FormatJournalLine(e));
    }
    v.PowerOn();  // 15.12.2026
  }

  JournalForm& form() { return v.windows->journal; }
  const JournalFace& face() { return form().Face(); }
  // Rows count from 0 and days from 1, so day 14 is cell 13.
  const JournalCell& Cell(int row, int day) {
    return face().rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(day - 1)];
  }

  VirtualDevice v;
};

TEST_F(JournalFormTest, TheFileIsReadOnlyWhenTheWindowOpens) {
  // Starting the device must not touch the file; the first reading belongs to the click.
  EXPECT_EQ(v.journal.reads, 0);
  v.device->Verlauf1Click();
  EXPECT_EQ(v.journal.reads, 1);
  EXPECT_TRUE(v.device->FormVisible(FormId::Journal));
}

TEST_F(JournalFormTest, CellsSayHowEachAlarmEndedEachDay) {
  v.device->Verlauf1Click();
  EXPECT_EQ(face().month_title, "Dezember 2026");
  EXPECT_EQ(face().days_in_month, 31);
  EXPECT_EQ(face().day_heads[14], "Di 15");
  // Rows come from the alarms now set and from the entries of the month. The four Morgenpillen
  // entries share the row of the alarm at 07:00, and the entry at 20:00 adds its own.
  ASSERT_EQ(face().rows.size(), 2u);
  EXPECT_EQ(face().rows[0].label, "07:00 Morgenpillen");
  EXPECT_EQ(face().rows[1].label, "20:00 Alt") << "an alarm of the month no longer set";
  struct Case {
    int day;
    DayOutcome outcome;
    const char* name;
  };
  // The end times follow from ended_after: 2, 1 and 0 minutes past 07:00 for the 14th, 13th and
  // 11th. The 1st has no entry but still lies after the journal's oldest one, so it reads "kein
  // Eintrag".
  const Case cases[] = {
      {14, DayOutcome::Hand, "07:00 Morgenpillen, 14.12.2026: von Hand quittiert um 07:02"},
      {13, DayOutcome::ByItself, "07:00 Morgenpillen, 13.12.2026: von selbst beendet um 07:01"},
      {12, DayOutcome::Missed, "07:00 Morgenpillen, 12.12.2026: verpasst (PC im Ruhezustand)"},
      {11, DayOutcome::CutShort,
       "07:00 Morgenpillen, 11.12.2026: durch Programmende abgebrochen um 07:00"},
      {15, DayOutcome::None, "07:00 Morgenpillen, 15.12.2026: kein Eintrag"},
      {1, DayOutcome::None, "07:00 Morgenpillen, 01.12.2026: kein Eintrag"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cell(0, c.day).outcome, c.outcome) << c.day;
    EXPECT_EQ(Cell(0, c.day).accessible_name, c.name);
  }
  EXPECT_TRUE(Cell(0, 15).today);
  EXPECT_FALSE(Cell(0, 14).today);
}

TEST_F(JournalFormTest, TheChosenCellsEntriesAreWrittenOutBelow) {
  v.device->Verlauf1Click();
  EXPECT_EQ(face().selected_day, 15) << "it opens on today";
  EXPECT_EQ(face().details, std::vector<std::string>{"Kein Eintrag an diesem Tag."});
  // The row counts from 0, the day is the day of the month.
  form().CellClick(0, 14);
  EXPECT_EQ(face().details_title, "07:00 Morgenpillen, 14.12.2026");
  EXPECT_EQ(face().details,
            std::vector<std::string>{
                "Geläutet um 07:00:00; von Hand quittiert (Taste) um 07:02:00 – Morgenpillen"});
  form().CellClick(0, 12);
  // The time given is when the miss was reported, the 09:00 that Entry sets, since there was no
  // ringing.
  EXPECT_EQ(face().details, std::vector<std::string>{"Verpasst: PC im Ruhezustand, gemeldet am "
                                                     "12.12.2026 09:00:00 – Morgenpillen"});
}

TEST_F(JournalFormTest, ArrowKeysMoveWithinTheGridAndStopAtItsEdges) {
  v.device->Verlauf1Click();
  // The first argument moves by days, the second by rows; the selection starts on day 15 of row 0.
  form().MoveSelection(-1, 0);
  EXPECT_EQ(face().selected_day, 14);
  form().MoveSelection(0, 1);
  EXPECT_EQ(face().selected_row, 1);
  EXPECT_EQ(face().details_title, "20:00 Alt, 14.12.2026");
  form().MoveSelection(0, 1);
  EXPECT_EQ(face().selected_row, 1);
  // Each direction is clamped by itself: 14 + 100 stops at day 31 and row 1 - 5 at row 0. The
  // month does not change.
  form().MoveSelection(100, -5);
  EXPECT_EQ(face().selected_day, 31);
  EXPECT_EQ(face().selected_row, 0);
  form().MoveSelection(-100, 0);
  EXPECT_EQ(face().selected_day, 1);
}

TEST_F(JournalFormTest, MonthArrowsGoBackAndNeverPastTheDevicesMonth) {
  v.device->Verlauf1Click();
  EXPECT_FALSE(face().next_enabled);
  // Called although the arrow is disabled: the method itself must hold the limit, not just the
  // button.
  form().NextMonthClick();
  EXPECT_EQ(face().month_title, "Dezember 2026");
  form().PreviousMonthClick();
  EXPECT_EQ(face().month_title, "November 2026");
  EXPECT_EQ(face().days_in_month, 30);
  EXPECT_EQ(face().rows.size(), 1u) << "the December-only alarm has no row";
  EXPECT_EQ(Cell(0, 20).outcome, DayOutcome::Hand);
  // The oldest entry is of 20 November, so the day before it is outside the journal, which is not
  // the same as a day without an entry.
  EXPECT_EQ(Cell(0, 19).accessible_name, "07:00 Morgenpillen, 19.11.2026: vor Beginn des Verlaufs");
  EXPECT_TRUE(face().next_enabled);
  form().NextMonthClick();
  EXPECT_EQ(face().month_title, "Dezember 2026");
}

TEST_F(JournalFormTest, ExportWritesTheChosenSpanAndARefusalIsShown) {
  v.device->Verlauf1Click();
  form().ExportTo("/home/anna/monat.csv");
  EXPECT_EQ(v.journal.exports["/home/anna/monat.csv"].size(), 6u);  // header and five
  EXPECT_EQ(face().export_note, "Exportiert nach /home/anna/monat.csv");
  form().ChooseExportSpan(ExportSpan::ThreeMonths);
  form().ExportTo("/home/anna/drei.csv");
  // The longer span reaches back to November and adds its one entry to the header and the five of
  // December.
  EXPECT_EQ(v.journal.exports["/home/anna/drei.csv"].size(), 7u);
  EXPECT_EQ(form().SuggestedExportName(), "Tempolaris-Verlauf-2026-12.csv");
  form().ExportTo("");
  EXPECT_EQ(v.journal.exports.size(), 2u) << "a cancelled dialog writes nothing";
  v.journal.refuse_writes = true;
  form().ExportTo("/home/anna/voll.csv");
  // The note of the last good export is cleared, so it does not stand beside the error.
  EXPECT_EQ(face().export_note, "");
  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find("/home/anna/voll.csv"), std::string::npos);
}

}  // namespace
}  // namespace tempolaris
