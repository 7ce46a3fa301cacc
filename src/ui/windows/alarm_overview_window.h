// The alarm overview's window, modal over the device: two grids of twelve
// alarms, the choice of the count shown and the question that clears it.
// It shows AlarmOverviewForm's face and forwards every click to it.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>

#include "core/windows/alarm_overview_form.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

class AlarmOverviewWindow : public FormWindow {
 public:
  AlarmOverviewWindow(MainWindow& main, const FormHost& host, AlarmOverviewForm& form);

  void Render();

  // The left grid is 0, the right one 1.
  QTableWidget& Grid(int index) { return *grids_[index]; }
  QRadioButton& HandButton() { return *hand_; }
  QRadioButton& AutoButton() { return *auto_; }
  QPushButton& ResetButton() { return *reset_; }
  QPushButton& AbbrButton() { return *abbr_; }
  QPushButton& OkButton() { return *ok_; }
  QWidget& Question() { return *question_; }
  QPushButton& DeleteButton() { return *delete_; }
  QPushButton& NoDeleteButton() { return *no_delete_; }
  const QLabel& ClearedCount() const { return *cleared_count_; }
  const QLabel& HandWarning() const { return *hand_warning_; }
  const QLabel& AutoWarning() const { return *auto_warning_; }

 private:
  QTableWidget* BuildGrid(int index);
  void BuildCountChoice();
  void BuildButtons();
  void BuildQuestion();
  QPushButton* AddButton(QWidget* parent, const QString& caption, const QRect& place,
                         std::function<void()> handler);
  void RenderGrid(int index, const AlarmOverviewFace& face);

  AlarmOverviewForm& form_;
  std::array<QTableWidget*, kOverviewGrids> grids_{};
  QRadioButton* hand_ = nullptr;
  QRadioButton* auto_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* abbr_ = nullptr;
  QPushButton* ok_ = nullptr;
  QWidget* question_ = nullptr;
  QLabel* hand_warning_ = nullptr;
  QLabel* auto_warning_ = nullptr;
  QLabel* cleared_count_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* no_delete_ = nullptr;
};

}  // namespace tempolaris::ui
