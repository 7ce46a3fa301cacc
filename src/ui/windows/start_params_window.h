// The start-parameter window on screen: it forwards each click to its core
// window and shows that window's face after every event; it keeps no choice
// of its own.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "core/windows/start_params_form.h"
#include "ui/windows/clock_readout.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

// Each accessor below dereferences a pointer that starts as null, so it may be called only once
// that control has been made. The references lead to the real controls, not to copies of their
// state.
class StartParamsWindow : public FormWindow {
 public:
  StartParamsWindow(MainWindow& main, const FormHost& host, StartParamsForm& form);

  void Render();

  // The controls, for tests; text colours count 1..5, backgrounds 1..2.
  QRadioButton& TextColorButton(int index) { return *text_colors_[index - 1]; }
  // The index counts from 1 while the array counts from 0, so 2 reads element 1. Nothing checks
  // the range: 0 or 3 would reach outside the two elements.
  QRadioButton& BkgColorButton(int index) { return *bkg_colors_[index - 1]; }
  QCheckBox& AutostartBox() { return *autostart_; }
  QCheckBox& PcTimeSyncBox() { return *pc_time_sync_; }
  QRadioButton& StartAlButton() { return *start_al_; }
  QRadioButton& StartUhrButton() { return *start_uhr_; }
  QLabel& StartAlLabel() { return *start_al_label_; }
  QCheckBox& SecondTickBox() { return *second_tick_; }
  QCheckBox& SecondTickTaskbarBox() { return *second_tick_taskbar_; }
  QCheckBox& GongBox() { return *gong_; }
  ClockReadout& DeviceClock() { return *device_clock_; }
  ClockReadout& PcClock() { return *pc_clock_; }
  QLabel& LastStartDate() { return *last_start_; }
  QPushButton& OkButton() { return *ok_; }
  QPushButton& CancelButton() { return *cancel_; }

 private:
  void BuildColours();
  void BuildQuestions();
  void BuildClocksAndButtons();
  // The handler is a member of the core form that takes a bool, while a radio button's handler
  // takes nothing; hence two helpers.
  QCheckBox* AddQuestionBox(QWidget* panel, int row, const QString& question,
                            void (StartParamsForm::*handler)(bool));
  // Label is an optional out parameter: a caller that needs no pointer to the label leaves it
  // null.
  QRadioButton* AddQuestionRadio(QWidget* panel, int row, const QString& question,
                                 void (StartParamsForm::*handler)(), QLabel** label = nullptr);

  // Held by reference, so the form must outlive this window.
  StartParamsForm& form_;
  // The braces make every element null until a button is assigned.
  std::array<QRadioButton*, 5> text_colors_{};
  std::array<QRadioButton*, 2> bkg_colors_{};
  QCheckBox* autostart_ = nullptr;
  QCheckBox* pc_time_sync_ = nullptr;
  QRadioButton* start_al_ = nullptr;
  QRadioButton* start_uhr_ = nullptr;
  QLabel* start_al_label_ = nullptr;
  QCheckBox* second_tick_ = nullptr;
  QCheckBox* second_tick_taskbar_ = nullptr;
  QCheckBox* gong_ = nullptr;
  ClockReadout* device_clock_ = nullptr;
  ClockReadout* pc_clock_ = nullptr;
  QLabel* last_start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tempolaris::ui
