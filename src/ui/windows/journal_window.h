// The window "Verlauf": the month grid of the journal, its legend, the month
// arrows, the chosen day's entries and the export. It shows JournalForm's
// face and forwards every click and key to it; the file dialog only picks
// the path the export is written to.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/windows/journal_form.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

// The colour and the letter a cell of each outcome shows; the letter keeps
// the grid readable where colours are not told apart.
QColor OutcomeColor(DayOutcome outcome);
QString OutcomeMark(DayOutcome outcome);

class JournalWindow : public FormWindow {
 public:
  JournalWindow(MainWindow& main, const FormHost& host, JournalForm& form);

  void Render();

  QTableWidget& Grid() { return *grid_; }
  QPushButton& PreviousButton() { return *previous_; }
  QPushButton& NextButton() { return *next_; }
  QPushButton& ExportButton() { return *export_; }
  QPushButton& CloseButton() { return *close_; }
  QComboBox& SpanChoice() { return *span_; }
  QLabel& MonthTitle() { return *month_; }
  QLabel& DetailsTitle() { return *details_title_; }
  QLabel& Details() { return *details_; }
  QLabel& ExportNote() { return *export_note_; }
  // The dialog of the last "Exportieren"; none before.
  QFileDialog* ExportDialog() { return dialog_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHead();
  void BuildGrid();
  void BuildLegend();
  void BuildFoot();
  void OpenExportDialog();
  void RenderGrid(const JournalFace& face);

  JournalForm& form_;
  QLabel* month_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* empty_note_ = nullptr;
  QLabel* details_title_ = nullptr;
  QLabel* details_ = nullptr;
  QComboBox* span_ = nullptr;
  QPushButton* export_ = nullptr;
  QLabel* export_note_ = nullptr;
  QPushButton* close_ = nullptr;
  QFileDialog* dialog_ = nullptr;
};

}  // namespace tempolaris::ui
