/*
 * Checks the window that lists the set alarms in two grids of twelve, with their acknowledgement
 * counts and a way to clear them. Tests fill the stored table, start a device, open the window
 * through the main menu's handler and call the form's button handlers directly. They then compare
 * three places: the cells the form shows, the table in memory and the table in the settings file.
 * Much of the work is about keeping these in step when the file refuses a write, when another
 * alarm is ringing or when alarm entry holds an unconfirmed change. The rest covers how the window
 * opens, moves with the main window and closes.
 */
#include <gtest/gtest.h>

#include <map>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

using Row = std::array<std::string, kOverviewGridColumns>;
// All cells are empty strings, the number in the first column included.
const Row kEmptyRow{};
const Row kHandHeader{"", "aktiv", " Kanal", "  Zeit", " Alarmname", " Quittung"};
// Differs from the hand header in the last column alone, the one the radio buttons switch.
const Row kAutoHeader{"", "aktiv", " Kanal", "  Zeit", " Alarmname", "AutoQuitt"};

class AlarmOverview : public RunningDevice {
 protected:
  // n set alarms at 06:00, 06:10, ...; alarm i has text i, channel 1..4 in
  // turn, i hand and 100 + i self-acknowledgements.
  void StartWithAlarms(int n) {
    for (int i = 1; i <= n; ++i) {
      // Six alarms fill an hour: i = 7 gives 07:00 on channel 3 with text 7.
      TAlarmRecord r = SetAlarm(6 + (i - 1) / 6, (i - 1) % 6 * 10, (i - 1) % 4 + 1, i);
      r.HandAckCount = static_cast<std::uint16_t>(i);
      r.AutoAckCount = static_cast<std::uint16_t>(100 + i);
      v.memory_settings.table[i] = r;
    }
    Start();
  }
  void Start() {
    v.PowerOn();
    RunUntil(2000);
  }
  AlarmOverviewForm& form() { return v.windows->overview; }
  // Row 0 is the header, so alarms start at row 1. The result refers into the form's live face, so
  // a test that wants to compare before and after has to copy the face first.
  const Row& Cells(int grid, int row) { return form().Face().grids[grid][row]; }
  void Open() { d().Alarmbersicht1Click(); }
  bool Shown() const { return v.device->FormVisible(FormId::AlarmOverview); }
};

TEST_F(AlarmOverview, ListsTheSetAlarmsTwelveToAGrid) {
  struct Case {
    int alarms;
    int left_rows;
    int right_rows;
  };
  // Chosen at the edges: no alarm, one grid partly filled, the step over into the second grid, and
  // both grids full.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 0}, Case{14, 12, 2}, Case{24, 12, 12}}) {
    VirtualDevice dev;
    for (int i = 1; i <= c.alarms; ++i) {
      dev.memory_settings.table[i] = SetAlarm(6 + (i - 1) / 6, (i - 1) % 6 * 10, 2, i);
    }
    dev.PowerOn();
    dev.device->Alarmbersicht1Click();
    const AlarmOverviewFace& face = dev.windows->overview.Face();
    for (int g = 0; g < kOverviewGrids; ++g) {
      const int filled = g == 0 ? c.left_rows : c.right_rows;
      EXPECT_EQ(face.grids[g][0], kHandHeader) << c.alarms << " alarms, grid " << g;
      for (int row = 1; row < kOverviewGridRows; ++row) {
        const Row& cells = face.grids[g][row];
        if (row > filled) {
          EXPECT_EQ(cells, kEmptyRow) << c.alarms << " alarms, grid " << g << " row " << row;
          continue;
        }
        // Numbering runs on across the grids: row 2 of the second grid is alarm 14.
        const int number = g * 12 + row;
        // Room for two digits and the terminating null, which suffices since the numbers end at
        // 24.
        char expected_number[3];
        std::snprintf(expected_number, sizeof expected_number, "%02d", number);
        EXPECT_EQ(cells[0], expected_number);
        EXPECT_EQ(cells[4], " " + dev.device->Alarms().AlarmTexts()[number]) << "in time order";
      }
    }
  }
}

TEST_F(AlarmOverview, CellsOfAListedAlarm) {
  std::map<int, TAlarmRecord>& table = v.memory_settings.table;
  table[1] = SetAlarm(9, 5, 3, 5);
  table[1].HandAckCount = 3;
  table[2] = SetAlarm(12, 30, 4, 0);  // no text
  table[2].Active = 0;
  table[2].HandAckCount = 65535;
  // A slot freed by the delete key, between set ones, whatever its channel.
  table[3] = kDeletedAlarmRecord;
  table[3].Channel = 2;
  table[4] = SetAlarm(23, 59, 1, 24);
  v.memory_settings.texts[24] = "Sp\xE4t";  // a hand-edited text of other length
  Start();

  Open();
  // The count is set flush right in nine characters, so 3 gets eight blanks before it and 65535
  // gets four.
  EXPECT_EQ(Cells(0, 1), (Row{"01", "  +", "   3", "  09:05", " Tablette 1", "        3"}));
  EXPECT_EQ(Cells(0, 2), (Row{"02", "  -", "   4", "  12:30", "", "    65535"}));
  // This is slot 4 of the table. The number in the first column counts the listed alarms, so the
  // freed slot 3 leaves no gap.
  EXPECT_EQ(Cells(0, 3), (Row{"03", "  +", "   1", "  23:59", " Sp\xE4t", "        0"}));
  EXPECT_EQ(Cells(0, 4), kEmptyRow);
  EXPECT_EQ(form().Face().cleared_count, "00000");
}

TEST_F(AlarmOverview, GridsTakeTheLitLcdBackground) {
  StartWithAlarms(1);
  for (const auto& [bkg, color] : {std::pair<std::uint8_t, Color>{1, 0x77B380}, {2, 0xFF8080}}) {
    ChooseLcdBackground(v, bkg);
    Open();
    EXPECT_EQ(form().Face().grid_background, color) << int{bkg};
    // Closed after each pass, so that the next Open has to take up the new background.
    form().Button_AbbrechenClick();
  }
}

TEST_F(AlarmOverview, LiesOverTheMainWindow) {
  StartWithAlarms(1);
  d().OnWindowMoved(240, 80);
  Open();
  EXPECT_EQ(form().Frame().left, 240);
  EXPECT_EQ(form().Frame().top, 80);
  // The overview is still open here and must follow the main window, not just take its place when
  // opened.
  d().OnWindowMoved(250, 90);
  EXPECT_EQ(form().Frame().left, 250);
  EXPECT_EQ(form().Frame().top, 90);
}

TEST_F(AlarmOverview, HandAndAutoSwitchTheCountColumnOnly) {
  StartWithAlarms(14);
  Open();
  // A copy, because the clicks below change the face that Face() hands out.
  const AlarmOverviewFace shown = form().Face();
  EXPECT_EQ(Cells(1, 2)[5], "       14");

  form().RadioButton_QuittHandClick(AckCountKind::Auto);
  EXPECT_EQ(form().Face().chosen, AckCountKind::Auto);
  // Switching the kind blanks the total, which would otherwise seem to belong to the newly chosen
  // count.
  EXPECT_EQ(form().Face().cleared_count, " ");
  for (int g = 0; g < kOverviewGrids; ++g) {
    EXPECT_EQ(Cells(g, 0), kAutoHeader);
    for (int row = 1; row < kOverviewGridRows; ++row) {
      for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Cells(g, row)[column], shown.grids[g][row][column]) << "no other cell changes";
      }
    }
  }
  EXPECT_EQ(Cells(0, 1)[5], "      101");
  EXPECT_EQ(Cells(1, 2)[5], "      114");
  EXPECT_EQ(Cells(1, 3)[5], "") << "an empty row stays empty";

  form().RadioButton_QuittHandClick(AckCountKind::Hand);
  EXPECT_EQ(form().Face().grids, shown.grids);

  form().Button_AbbrechenClick();
  // Clicked while the window is closed: the choice is kept in the form, and the next Open fills
  // the grids by it.
  form().RadioButton_QuittHandClick(AckCountKind::Auto);
  Open();
  EXPECT_EQ(form().Face().chosen, AckCountKind::Auto) << "the choice carries over";
  EXPECT_EQ(Cells(0, 0), kAutoHeader);
  EXPECT_EQ(Cells(0, 1)[5], "      101");
  EXPECT_EQ(form().Face().cleared_count, "00000");
}

TEST_F(AlarmOverview, ResetAsksAndZurueckHidesTheQuestion) {
  StartWithAlarms(3);
  Open();
  form().Button_ResetClick();
  EXPECT_TRUE(form().Face().confirm_panel_visible);
  EXPECT_EQ(form().Face().cleared_count, " ");
  form().Button_NoDeleteClick();
  EXPECT_FALSE(form().Face().confirm_panel_visible);
  EXPECT_EQ(d().Alarms().AlarmTable()[1].HandAckCount, 1) << "nothing cleared";

  form().Button_ResetClick();
  // Closes with the question still unanswered, which neither clears a count nor withdraws the
  // question.
  form().Button_AbbrechenClick();
  Open();
  EXPECT_TRUE(form().Face().confirm_panel_visible) << "the question carries over";
  EXPECT_EQ(form().Face().cleared_count, "00000");
}

TEST_F(AlarmOverview, LoeschenClearsOneKindOfCountForAllAlarmsAndStoresAtOnce) {
  struct Case {
    AckCountKind kind;
  };
  for (const Case& c : {Case{AckCountKind::Hand}, Case{AckCountKind::Auto}}) {
    VirtualDevice dev;
    for (int i = 1; i <= 5; ++i) {
      TAlarmRecord r = SetAlarm(7, i, 1, i);
      r.HandAckCount = static_cast<std::uint16_t>(i);
      r.AutoAckCount = static_cast<std::uint16_t>(10 * i);
      dev.memory_settings.table[i] = r;
    }
    dev.PowerOn();
    Device& device = *dev.device;
    AlarmOverviewForm& f = dev.windows->overview;
    device.Alarmbersicht1Click();
    f.RadioButton_QuittHandClick(c.kind);
    f.Button_ResetClick();
    // Taken just before the click, so that the clearing can be shown to cost exactly one write for
    // all five alarms.
    const std::size_t writes = dev.memory_settings.writes.size();
    f.Button_QuDeleteClick();

    const bool hand = c.kind == AckCountKind::Hand;
    // The totals are the sums of the counts set above: 1 + 2 + 3 + 4 + 5 = 15 by hand and 10 + 20
    // + 30 + 40 + 50 = 150 by themselves.
    EXPECT_EQ(f.Face().cleared_count, hand ? "15" : "150");
    ASSERT_EQ(dev.memory_settings.writes.size(), writes + 1);
    EXPECT_EQ(dev.memory_settings.writes.back(), "Alarm-Parameter") << "the file at once";
    for (int i = 1; i <= 5; ++i) {
      const TAlarmRecord& r = device.Alarms().AlarmTable()[i];
      const TAlarmRecord& stored = dev.memory_settings.table[i];
      EXPECT_EQ(hand ? r.HandAckCount : r.AutoAckCount, 0) << i;
      // Had both kinds been cleared, the total alone would not reveal it, so the other kind is
      // compared in memory and in the file.
      EXPECT_EQ(hand ? r.AutoAckCount : r.HandAckCount, hand ? 10 * i : i)
          << "the other kind stays";
      EXPECT_EQ(hand ? stored.HandAckCount : stored.AutoAckCount, 0) << i;
      EXPECT_EQ(hand ? stored.AutoAckCount : stored.HandAckCount, hand ? 10 * i : i) << i;
      EXPECT_EQ(f.Face().grids[0][i][5], "        0") << "the listed rows show 0";
    }
    EXPECT_TRUE(f.Face().confirm_panel_visible) << "the total stays in view";
    EXPECT_TRUE(device.FormVisible(FormId::AlarmOverview));
  }
}

TEST_F(AlarmOverview, TheClearedTotalIsShownInFullAboveSixteenBits) {
  for (int slot : {1, 2, 3, 4}) {
    v.memory_settings.table[slot] = SetAlarm(8, slot);
    // Three times 65535 plus 7 is 196612. A 16-bit sum would wrap round and show 4.
    v.memory_settings.table[slot].HandAckCount = slot == 4 ? 7 : 65535;
  }
  Start();
  // The delete key keeps the counts of the record it frees: not listed, cleared
  // all the same.
  keys().Mode(kModeAlarmEntry);
  keys().Choose(4);
  // Checks by the minute that the fourth alarm is chosen, so that the delete below hits the record
  // with the count of 7.
  ASSERT_EQ(d().Alarms().AlarmTable()[d().Editors().EditIndex()].Minute, 4);
  keys().Delete();
  keys().Mode(kModeClock);
  Open();
  form().Button_ResetClick();
  form().Button_QuDeleteClick();
  EXPECT_EQ(form().Face().cleared_count, "196612");
  // Goes through all slots, so the freed record is covered too, although no row shows it.
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    EXPECT_EQ(d().Alarms().AlarmTable()[slot].HandAckCount, 0) << slot;
  }
}

TEST_F(AlarmOverview, NoSetAlarmClearsNothingAndShowsZero) {
  StartWithAlarms(0);
  Open();
  form().Button_ResetClick();
  form().Button_QuDeleteClick();
  // A plain "0" is the result of a clearing, unlike the "00000" shown on opening and the blank
  // shown while the question is asked.
  EXPECT_EQ(form().Face().cleared_count, "0");
  EXPECT_EQ(Cells(0, 1), kEmptyRow);
  EXPECT_EQ(Cells(1, 1), kEmptyRow);
}

TEST_F(AlarmOverview, ARefusedWriteKeepsTheCountsAndTheWindow) {
  StartWithAlarms(3);
  Open();
  form().Button_ResetClick();
  v.memory_settings.refuse_writes = true;
  form().Button_QuDeleteClick();
  ASSERT_EQ(v.window.errors.size(), 1u);
  EXPECT_NE(v.window.errors[0].find(v.memory_settings.file_name), std::string::npos);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(form().Face().cleared_count, " ");
  // The counts in memory must fall back to what the file holds, or the window would show a
  // clearing that was never stored.
  EXPECT_EQ(d().Alarms().AlarmTable()[2].HandAckCount, 2) << "the counts the file holds";
  EXPECT_EQ(Cells(0, 2)[5], "        2");

  v.memory_settings.refuse_writes = false;
  // The question is still up, so a second click is enough to try again. The total 1 + 2 + 3 = 6
  // shows that the refused attempt lost no count.
  form().Button_QuDeleteClick();
  EXPECT_EQ(form().Face().cleared_count, "6");
  EXPECT_EQ(v.memory_settings.table[2].HandAckCount, 0);
}

// The next save of a single record, the ringing alarm's own count, must not
// write the cleared counts of the others that the file refused.
TEST_F(AlarmOverview, ARefusedClearIsNotWrittenWithTheRingingAlarmsCount) {
  for (int i = 1; i <= 2; ++i) {
    TAlarmRecord r = SetAlarm(6, i * 10, 1, i);
    r.HandAckCount = static_cast<std::uint16_t>(i);
    v.memory_settings.table[i] = r;
  }
  // The third alarm starts ringing at 10:01:01 and is the one whose count gets saved later.
  v.memory_settings.table[3] = SetAlarm(10, 1, 2, 3);
  StartInAlarmMode();
  RunUntil(At(10, 1, 5));
  ASSERT_TRUE(v.notifications.ringing_up);
  keys().Mode(kModeClock);  // it rings on, and ends by itself in clock mode
  Open();
  v.memory_settings.refuse_writes = true;
  form().Button_QuDeleteClick();
  // The file takes writes again before the ringing ends, so the save of alarm 3 goes through and
  // would carry along any cleared count left in memory.
  v.memory_settings.refuse_writes = false;
  form().Button_OKClick();
  // Far enough for the sequence to have ended by itself and saved its count.
  RunUntil(At(10, 2, 0));
  ASSERT_FALSE(v.notifications.ringing_up);
  EXPECT_EQ(v.memory_settings.table[3].AutoAckCount, 1);
  EXPECT_EQ(v.memory_settings.table[1].HandAckCount, 1) << "the count the file held";
  EXPECT_EQ(v.memory_settings.table[2].HandAckCount, 2);
}

// The counts go into the table as stored: an alarm whose record alarm entry is
// still changing is not saved with them.
TEST_F(AlarmOverview, ClearingSavesNoRecordThatAlarmEntryIsChanging) {
  StartWithAlarms(2);
  // An edit of the alarm at 06:00 not yet stored with OK: 07:00.
  keys().Mode(kModeAlarmEntry);
  keys().Choose();
  keys().Right();
  keys().Up();
  // Confirms that the unconfirmed edit is already in the table in memory, which is what makes a
  // plain save of that table wrong.
  ASSERT_EQ(d().Alarms().AlarmTable()[1].Hour, 7);
  Open();
  form().Button_QuDeleteClick();
  // The record under edit gets its cleared count stored, but keeps the hour the file had.
  EXPECT_EQ(v.memory_settings.table[1].Hour, 6);
  EXPECT_EQ(v.memory_settings.table[1].HandAckCount, 0);
  EXPECT_EQ(v.memory_settings.table[2].HandAckCount, 0);
}

TEST_F(AlarmOverview, OkAndAbbrCloseWithTheMenuPanelZurueckLeavesIt) {
  StartWithAlarms(1);
  struct Case {
    const char* what;
    // A pointer to the handler lets one loop go through the three ways of closing.
    void (AlarmOverviewForm::*close)();
    bool menu_panel_after;
  };
  const Case cases[] = {
      {"OK", &AlarmOverviewForm::Button_OKClick, false},
      {"Abbr", &AlarmOverviewForm::Button_AbbrechenClick, false},
      {"Zurück", &AlarmOverviewForm::Zurueck1Click, true},
  };
  for (const Case& c : cases) {
    // The menu panel is opened anew in each pass, since the pass before left it hidden.
    d().Panel_PopUpClick();
    Open();
    (form().*c.close)();
    EXPECT_FALSE(Shown()) << c.what;
    EXPECT_EQ(d().Face().menu_panel_visible, c.menu_panel_after) << c.what;
    // Where the panel was left open, the next paint of the main window takes it away.
    d().FormPaint();
    EXPECT_FALSE(d().Face().menu_panel_visible) << c.what << ": gone with the next paint";
  }
}

// Only an acknowledgement in taskbar state 3 can send the device away while
// the modal overview is open; it closes the overview as "Abbr" does.
TEST_F(AlarmOverview, SendingTheDeviceToTheTaskbarClosesTheOverview) {
  v.memory_settings.table[1] = SetAlarm(10, 1, 1, 1);
  StartInAlarmMode();
  d().Panel_BackgrClick();
  ASSERT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  // The alarm starts at 10:01:01 and fetches the window, which the key below can then send back.
  RunUntil(At(10, 1, 3));
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  ASSERT_EQ(d().Shell().Taskbar(), TaskbarState::FetchedByAlarm);
  d().Panel_PopUpClick();
  d().Alarmbersicht1Click();
  ASSERT_TRUE(Shown());

  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(d().Face().menu_panel_visible);

  // The user brings the window back, which ends the taskbar state, so that the overview can be
  // opened once more.
  d().OnRestoredFromTaskbar();
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::Normal);
  Open();
  EXPECT_TRUE(Shown()) << "opens again after the restore";
  // The key press that closed the window was also a hand acknowledgement, and the newly opened
  // grid must already show it.
  EXPECT_EQ(Cells(0, 1)[5], "        1") << "the acknowledgement is counted";
}

}  // namespace
}  // namespace tempolaris::testing
