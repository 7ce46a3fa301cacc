// The help book: six pages of fixed text, each in a read-only memo in the
// LCD's colours. It shows the help form's face and forwards the page chosen,
// "OK" and "Zurück" to it.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "core/device.h"
#include "core/help_form.h"
#include "ui/form_window.h"

namespace tempolaris::ui {

class HelpWindow : public FormWindow {
 public:
  HelpWindow(DeviceWindow& main, Device& device, HelpForm& form);

  void Render();

  QTabWidget& Pages() { return *pages_; }
  QPlainTextEdit& Memo(HelpPageId page) { return *memos_[static_cast<int>(page)]; }
  QPushButton& OkButton() { return *ok_; }

 private:
  void BuildPages();

  Device& device_;
  HelpForm& form_;
  QTabWidget* pages_ = nullptr;
  std::array<QPlainTextEdit*, kHelpPageCount> memos_{};
  QPushButton* ok_ = nullptr;
  int focus_requests_seen_ = 0;
};

}  // namespace tempolaris::ui
