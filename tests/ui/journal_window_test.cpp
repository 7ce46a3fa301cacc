// The window "Verlauf" offscreen, on a small journal: the colour and the
// spoken name of each cell, the arrow keys, the month arrows, the export
// through the file dialog, and the ways it opens.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QTest>

#include "core/journal/journal_csv.h"
#include "core/windows/device_windows.h"
#include "device_window_fixture.h"
#include "ui/windows/journal_window.h"

namespace tempolaris::ui {
namespace {

// Turns a calendar date into a day number by encoding its midnight in device milliseconds and
// taking the day of that. Day numbers can be added to: `Day(2026, 12, 1) + 13` is 14 December.
std::int64_t Day(int y, int m, int d) {
  DeviceTimeMs ms = 0;
  EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                            static_cast<std::uint16_t>(d), 0, 0, 0, 0},
                  ms);
  return DayOf(ms);
}

// Builds one journal line for slot 1 at 07:00. `ended_after` is in minutes from the ringing, so 2
// gives an end at 07:02. A missed alarm ignores it: it gets no start, a reason, and an end at
// 08:00.
std::string Line(std::int64_t day, AlarmEnd end, int ended_after) {
  JournalEntry e;
  e.day = day;
  // Minutes since midnight: 7 * 60 = 420.
  e.minute = 420;
  e.slot = 1;
  e.text = "Morgenpillen";
  e.end = end;
  if (end == AlarmEnd::Missed) {
    e.reason = MissReason::ClockChanged;
    e.ended = day * kMsPerDay + 8 * kMsPerHour;
  } else {
    e.started = day * kMsPerDay + 420 * kMsPerMinute;
    e.ended = *e.started + ended_after * kMsPerMinute;
  }
  return FormatJournalLine(e);
}

// Fixture with a small journal and one alarm, on top of the device window. `forms` must be
// declared before `journal_window`, which takes a reference into it. The render callback is
// registered in the constructor body, when both members already exist.
class JournalWindowTest : public DeviceWindowTest {
 protected:
  JournalWindowTest() {
    window.AddForm([this] { journal_window.Render(); });
  }
  void SetUp() override {
    // The single alarm uses the same slot, time and text as the lines from `Line`, so alarm and
    // entries share one grid row. `TimeSort` repeats the hour in minutes, 7 * 60 = 420.
    TAlarmRecord r = kInitialAlarmRecord;
    r.IsSet = 1;
    r.Hour = 7;
    r.TimeSort = 420;
    r.TextIndex = 1;
    settings.table[1] = r;
    settings.texts[1] = "Morgenpillen";
    const std::int64_t dec = Day(2026, 12, 1);
    // Offsets count from 1 December, so 13, 12 and 11 are the 14th, 13th and 12th, newest first.
    // With the header that makes four lines.
    journal.lines = {JournalHeader(), Line(dec + 13, AlarmEnd::HandKey, 2),
                     Line(dec + 12, AlarmEnd::ByItself, 1), Line(dec + 11, AlarmEnd::Missed, 0)};
    // Comes last, so that the device starts with the alarm and journal already in place.
    Start();  // 15.12.2026
  }
  void Open() {
    window.Dispatch([this] { device.Verlauf1Click(); });
  }
  QString CellName(int row, int column) {
    // Goes through the accessible table interface, as a screen reader would, instead of reading
    // the item. A missing cell gives an empty string, so the comparison fails without a crash.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&journal_window.Grid());
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(row, column);
    return cell == nullptr ? QString() : cell->text(QAccessible::Name);
  }

  DeviceWindows forms{device};
  JournalWindow journal_window{window, device, forms.journal};
};

TEST_F(JournalWindowTest, CellsShowTheirOutcomeInColourAndLetterAndNameItForScreenReaders) {
  Open();
  ASSERT_TRUE(journal_window.isVisible());
  QTableWidget& grid = journal_window.Grid();
  ASSERT_EQ(grid.rowCount(), 1);
  ASSERT_EQ(grid.columnCount(), 31);
  EXPECT_EQ(grid.verticalHeaderItem(0)->text(), QStringLiteral("07:00 Morgenpillen"));
  EXPECT_EQ(grid.horizontalHeaderItem(14)->text(), QStringLiteral("Di\n15"));
  struct Case {
    int day;
    DayOutcome outcome;
    const char* mark;
    const char* name;
  };
  // The last two rows share colour and empty mark and differ only in the spoken name: the 15th
  // lies after the first entry and simply has none, while the 5th lies before the 12th, where the
  // journal begins.
  const Case cases[] = {
      {14, DayOutcome::Hand, "H", "07:00 Morgenpillen, 14.12.2026: von Hand quittiert um 07:02"},
      {13, DayOutcome::ByItself, "S",
       "07:00 Morgenpillen, 13.12.2026: von selbst beendet um 07:01"},
      {12, DayOutcome::Missed, "V", "07:00 Morgenpillen, 12.12.2026: verpasst (Uhr verstellt)"},
      {15, DayOutcome::None, "", "07:00 Morgenpillen, 15.12.2026: kein Eintrag"},
      {5, DayOutcome::None, "", "07:00 Morgenpillen, 05.12.2026: vor Beginn des Verlaufs"},
  };
  for (const Case& c : cases) {
    // Columns count from 0 and days from 1, so the 14th is column 13.
    const QTableWidgetItem* item = grid.item(0, c.day - 1);
    EXPECT_EQ(item->background().color(), OutcomeColor(c.outcome)) << c.day;
    EXPECT_EQ(item->text(), QString::fromUtf8(c.mark)) << c.day;
    EXPECT_EQ(CellName(0, c.day - 1), QString::fromUtf8(c.name));
  }
  EXPECT_EQ(journal_window.MonthTitle().text(), QStringLiteral("Dezember 2026"));
}

TEST_F(JournalWindowTest, ArrowKeysChooseADayAndItsEntriesAreShownBelow) {
  Open();
  QTableWidget& grid = journal_window.Grid();
  journal_window.activateWindow();
  // The focus check below needs an active window, and activation takes effect only as events are
  // processed.
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &journal_window; }));
  EXPECT_EQ(QApplication::focusWidget(), &grid) << "the grid takes the keyboard at each showing";
  EXPECT_EQ(grid.currentColumn(), 14) << "it opens on today";
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.currentColumn(), 13);
  EXPECT_EQ(journal_window.DetailsTitle().text(), QStringLiteral("07:00 Morgenpillen, 14.12.2026"));
  // The end is the start plus the two minutes given in `SetUp`: 07:00:00 becomes 07:02:00.
  EXPECT_EQ(journal_window.Details().text(),
            QStringLiteral(
                "Geläutet um 07:00:00; von Hand quittiert (Taste) um 07:02:00 – Morgenpillen"));
  QTest::keyClick(&grid, Qt::Key_Down);  // one row: stays
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.currentRow(), 0);
  EXPECT_EQ(grid.currentColumn(), 12);
  EXPECT_TRUE(journal_window.Details().text().startsWith(
      QStringLiteral("Geläutet um 07:00:00; von selbst")));
  // An item view takes mouse events on its viewport, and `visualItemRect` is in viewport
  // coordinates. Column 11 is the 12th.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                    grid.visualItemRect(grid.item(0, 11)).center());
  EXPECT_EQ(journal_window.DetailsTitle().text(), QStringLiteral("07:00 Morgenpillen, 12.12.2026"));
}

TEST_F(JournalWindowTest, MonthArrowsTurnTheMonthAndStopAtTheDevicesOwn) {
  Open();
  // The window opens on the device's own month, December 2026, so there is nothing later to turn
  // to.
  EXPECT_FALSE(journal_window.NextButton().isEnabled());
  Click(journal_window.PreviousButton());
  EXPECT_EQ(journal_window.MonthTitle().text(), QStringLiteral("November 2026"));
  // The grid is resized with the month: 30 columns for November against 31 for December.
  EXPECT_EQ(journal_window.Grid().columnCount(), 30);
  EXPECT_TRUE(journal_window.NextButton().isEnabled());
  Click(journal_window.NextButton());
  EXPECT_EQ(journal_window.MonthTitle().text(), QStringLiteral("Dezember 2026"));
}

TEST_F(JournalWindowTest, ExportWritesWhereTheFileDialogPointed) {
  Open();
  Click(journal_window.ExportButton());
  QFileDialog* dialog = journal_window.ExportDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  // The signal is emitted by hand in place of a user's choice. The export hangs on this signal, so
  // the `reject` that follows merely closes the dialog.
  emit dialog->fileSelected(QStringLiteral("/home/anna/verlauf.csv"));
  dialog->reject();
  ASSERT_EQ(journal.exports.count("/home/anna/verlauf.csv"), 1u);
  // The header and the three entries.
  EXPECT_EQ(journal.exports["/home/anna/verlauf.csv"].size(), 4u);
  EXPECT_EQ(journal_window.ExportNote().text(),
            QStringLiteral("Exportiert nach /home/anna/verlauf.csv"));
}

TEST_F(JournalWindowTest, OpensFromTheMenuPanelAndThePopupMenuAndClosesByEscape) {
  window.Dispatch([this] { device.Panel_PopUpClick(); });
  Click(window.Menu().Button(MenuButton::Journal));
  ASSERT_TRUE(journal_window.isVisible());
  QTest::keyClick(&journal_window, Qt::Key_Escape);
  EXPECT_FALSE(journal_window.isVisible());
  // Opening again after Escape also shows that closing leaves the window usable.
  window.Popup().Item(PopupItem::Journal).trigger();
  EXPECT_TRUE(journal_window.isVisible());
  Click(journal_window.CloseButton());
  EXPECT_FALSE(journal_window.isVisible());
}

}  // namespace
}  // namespace tempolaris::ui
