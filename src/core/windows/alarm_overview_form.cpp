/*
 * Lists the set alarms in two grids of twelve rows and clears one kind of acknowledgement count on
 * request. Each showing rebuilds the rows from the host's table and remembers which slot stands in
 * which row; later changes to the count column rely on that mapping instead of listing again. The
 * chosen kind decides the column's header, the counts shown and the counts cleared. Clearing works
 * on a copy of the table, which the host must store before the display follows.
 */
#include "core/windows/alarm_overview_form.h"

#include "core/windows/lcd_background.h"

namespace tempolaris {
namespace {

constexpr int kAlarmRows = kOverviewGridRows - 1;
constexpr int kNumberColumn = 0;
constexpr int kActiveColumn = 1;
constexpr int kChannelColumn = 2;
constexpr int kTimeColumn = 3;
constexpr int kTextColumn = 4;
constexpr int kCountColumn = 5;
constexpr int kCountWidth = 6;

constexpr const char* kHeaders[kOverviewGridColumns] = {"",       "aktiv",      " Kanal",
                                                        "  Zeit", " Alarmname", " Quittung"};
constexpr char kHandCountHeader[] = " Quittung";
constexpr char kAutoCountHeader[] = "AutoQuitt";
constexpr char kCountAtShowing[] = "00000";
constexpr char kCountUnknown[] = " ";

std::string TwoDigits(unsigned value) {
  std::string digits = std::to_string(value);
  return digits.size() < 2 ? "0" + digits : digits;
}

// Pads with spaces on the left and never shortens: 42 at width 6 gets four spaces. A 16-bit count
// has at most five digits, so it always fits kCountWidth.
std::string RightAligned(std::uint32_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

}  // namespace

AlarmOverviewForm::AlarmOverviewForm(FormHost& host) : FormFrame(host, FormId::AlarmOverview) {
  WriteHeaders();
  face_.chosen = AckCountKind::Hand;
  face_.confirm_panel_visible = false;
}

void AlarmOverviewForm::WriteHeaders() {
  for (OverviewGrid& grid : face_.grids) {
    for (int column = 0; column < kOverviewGridColumns; ++column) {
      grid[0][column] = kHeaders[column];
    }
  }
}

// The choice between hand and automatic counts survives from the previous showing, so the count
// header is written again to match the cells.
void AlarmOverviewForm::FormShow() {
  BeginShowing();
  face_.grid_background = kLcdBkgColorsLit[LcdBackground(host_.CurrentParams())];
  FillGrids();
  WriteCountHeaders();
  face_.cleared_count = kCountAtShowing;
}

// The device has already marked this window as hidden when it calls this, so only the menu panel
// is left to deal with.
void AlarmOverviewForm::HiddenByDevice() {
  host_.HideMenuPanel();
}

// The set records in table order: the first twelve on the left, numbered 01
// to 12, the next twelve on the right, numbered 13 to 24.
void AlarmOverviewForm::FillGrids() {
  // Both the slot mapping and the old rows are emptied first; otherwise a shorter list would leave
  // rows of the previous showing behind.
  listed_ = {};
  for (OverviewGrid& grid : face_.grids) {
    for (int row = 1; row < kOverviewGridRows; ++row) {
      grid[row] = {};
    }
  }
  int listed = 0;
  for (int slot = 1; slot <= kAlarmSlots && listed < kOverviewGrids * kAlarmRows; ++slot) {
    const TAlarmRecord& r = host_.CurrentAlarmTable()[slot];
    if (r.IsSet == 0) {
      continue;
    }
    // With twelve alarms already listed, the next one gets grid 1, row 1 and, after the increment,
    // number 13. The number is the place in the list, not the slot: if slot 2 is unset, slot 3
    // shows as 02.
    const int g = listed / kAlarmRows;
    const int row = listed % kAlarmRows + 1;
    ++listed;
    listed_[g][row] = slot;
    auto& cells = face_.grids[g][row];
    cells[kNumberColumn] = TwoDigits(listed);
    cells[kActiveColumn] = r.Active == 1 ? "  +" : "  -";
    cells[kChannelColumn] = "   " + std::to_string(r.Channel);
    cells[kTimeColumn] = "  " + TwoDigits(r.Hour) + ":" + TwoDigits(r.Minute);
    // An index outside the texts reads as no text rather than past the table.
    const bool has_text = r.TextIndex != 0 && r.TextIndex <= kAlarmTextCount;
    cells[kTextColumn] = has_text ? " " + host_.CurrentAlarmTexts()[r.TextIndex] : "";
    cells[kCountColumn] = CountCell(r);
  }
}

std::string AlarmOverviewForm::CountCell(const TAlarmRecord& r) const {
  const std::uint16_t count = face_.chosen == AckCountKind::Auto ? r.AutoAckCount : r.HandAckCount;
  return "   " + RightAligned(count, kCountWidth);
}

void AlarmOverviewForm::WriteCountHeaders() {
  for (OverviewGrid& grid : face_.grids) {
    grid[0][kCountColumn] =
        face_.chosen == AckCountKind::Auto ? kAutoCountHeader : kHandCountHeader;
  }
}

void AlarmOverviewForm::RefreshCountColumn() {
  WriteCountHeaders();
  for (int g = 0; g < kOverviewGrids; ++g) {
    for (int row = 1; row < kOverviewGridRows; ++row) {
      // Slot 0 marks an empty row, whose count cell must stay blank.
      if (const int slot = listed_[g][row]; slot != 0) {
        face_.grids[g][row][kCountColumn] = CountCell(host_.CurrentAlarmTable()[slot]);
      }
    }
  }
}

void AlarmOverviewForm::RadioButton_QuittHandClick(AckCountKind chosen) {
  // Clicking the current choice again must not wipe the total of the last clearing.
  if (chosen == face_.chosen) {
    return;
  }
  face_.chosen = chosen;
  face_.cleared_count = kCountUnknown;
  RefreshCountColumn();
}

void AlarmOverviewForm::Button_ResetClick() {
  // Nothing is cleared yet; that waits for Button_QuDeleteClick.
  face_.confirm_panel_visible = true;
  face_.cleared_count = kCountUnknown;
}

// The total is kept wider than a count: 24 full counters exceed 16 bits.
void AlarmOverviewForm::Button_QuDeleteClick() {
  AlarmTableArray edited = host_.CurrentAlarmTable();
  std::uint32_t total = 0;
  // Goes through every slot, set or not, so the total can include counts of alarms that the grids
  // do not list.
  for (int slot = 1; slot <= kAlarmSlots; ++slot) {
    TAlarmRecord& r = edited[slot];
    std::uint16_t& count = face_.chosen == AckCountKind::Auto ? r.AutoAckCount : r.HandAckCount;
    total += count;
    count = 0;
  }
  // A refused write keeps the counts the file still holds, so nothing is lost
  // and "Löschen" can be tried again.
  if (!host_.StoreAckCounters(edited)) {
    return;
  }
  // Reads the counts from the host's table, not from edited, so it has to follow the store.
  RefreshCountColumn();
  face_.cleared_count = std::to_string(total);
}

void AlarmOverviewForm::Button_NoDeleteClick() {
  face_.confirm_panel_visible = false;
}

void AlarmOverviewForm::Button_OKClick() {
  // There is nothing to save here, since clearing stores its result at once; cancelling therefore
  // does the same and does not bring cleared counts back.
  Close();
}

void AlarmOverviewForm::Button_AbbrechenClick() {
  Button_OKClick();
}

// The popup's way out leaves the menu panel to the main window's next paint.
void AlarmOverviewForm::Zurueck1Click() {
  HideAlone();
}

}  // namespace tempolaris
