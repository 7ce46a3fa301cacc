// The alarm-text editor's window: 24 fields in a 4 x 6 grid, "Abbr" and "OK".
// It forwards typing, focus and clicks to AlarmTextForm and shows its face;
// which characters a text may hold and what OK does are the core's to say.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "core/windows/alarm_text_form.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

class AlarmTextWindow : public FormWindow {
 public:
  AlarmTextWindow(MainWindow& main, const FormHost& host, AlarmTextForm& form);

  void Render();

  // Field n, 1..24.
  QLineEdit& Field(int n) { return *fields_[n - 1]; }
  QPushButton& AbbrButton() { return *abbr_; }
  QPushButton& OkButton() { return *ok_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFields();
  void BuildButtons();
  void RenderFieldColours(const AlarmTextFace& face);
  // The field n of a widget, 0 for none.
  int FieldNumber(const QObject* widget) const;

  AlarmTextForm& form_;
  std::array<QLineEdit*, kAlarmTextCount> fields_{};
  QPushButton* abbr_ = nullptr;
  QPushButton* ok_ = nullptr;
  Color applied_text_color_ = 0;
  Color applied_background_ = 0;
  bool colours_applied_ = false;
  // Focus moved by the render itself is no user's doing.
  bool rendering_ = false;
};

}  // namespace tempolaris::ui
