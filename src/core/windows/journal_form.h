// The window "Verlauf": the journal of one month at a glance. Its grid holds
// a row for each set alarm (and for each other alarm the month's journal
// names) and a column for each day; a cell says how that alarm ended that
// day. The chosen cell's entries are written out below it. It changes
// nothing of the device; its only write is an export to a file the user
// picked, which the journal writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/journal/journal_entry.h"
#include "core/windows/form_frame.h"

namespace tempolaris {

struct JournalCell {
  DayOutcome outcome = DayOutcome::None;
  // "07:00 Morgenpillen, 15.12.2026: von Hand quittiert um 07:02", UTF-8.
  std::string accessible_name;
  bool today = false;
};

struct JournalRow {
  std::int32_t minute = 0;
  std::string text;                // UTF-8, trimmed
  std::string label;               // "07:00 Morgenpillen"
  std::vector<JournalCell> cells;  // one a day, from the 1st
};

// What the export writes, counted back from the month shown.
enum class ExportSpan { Month, ThreeMonths, Year, All };
constexpr int kExportSpanCount = 4;

struct JournalFace {
  std::string month_title;  // "Dezember 2026"
  int days_in_month = 31;
  // "Mo 1", "Di 2" ... for the column heads.
  std::vector<std::string> day_heads;
  std::vector<JournalRow> rows;
  bool previous_enabled = true;
  bool next_enabled = false;
  // The chosen cell: rows index, day of the month 1..days_in_month.
  int selected_row = 0;
  int selected_day = 1;
  std::string details_title;
  std::vector<std::string> details;
  // Shown when no row can be drawn.
  std::string empty_note;
  ExportSpan export_span = ExportSpan::Month;
  // After an export: where it went.
  std::string export_note;
};

// The month name and the legend, as the window shows them.
const char* MonthName(int month);
const char* OutcomeLegend(DayOutcome outcome);
const char* ExportSpanName(ExportSpan span);

class JournalForm : public FormFrame {
 public:
  explicit JournalForm(FormHost& host);

  // Opens on the device's month, the cell of the first alarm today.
  void FormShow() override;
  void HiddenByDevice() override;

  void PreviousMonthClick();
  void NextMonthClick();
  void CellClick(int row, int day);
  // The arrow keys: right and left move a day, down and up an alarm.
  void MoveSelection(int days, int rows);
  void ChooseExportSpan(ExportSpan span);
  // A name to offer in the file dialog.
  std::string SuggestedExportName() const;
  // The path the user picked; empty when the dialog was cancelled.
  void ExportTo(const std::string& path);
  void CloseClick();

  const JournalFace& Face() const { return face_; }

 private:
  void ShowMonth();
  void CollectRows();
  void FillCells();
  void FillDetails();
  std::int64_t FirstDayShown() const;
  std::int64_t LastDayShown() const;

  JournalFace face_;
  int year_ = 2009;
  int month_ = 1;
};

}  // namespace tempolaris
