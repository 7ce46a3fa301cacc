// The help book: six pages of fixed text, each in a read-only memo in the
// LCD's colours. It shows the help form's face and forwards the page chosen,
// "OK" and "Zurück" to it.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "core/windows/help_form.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

class HelpWindow : public FormWindow {
 public:
  HelpWindow(MainWindow& main, const FormHost& host, HelpForm& form);

  void Render();

  QTabWidget& Pages() { return *pages_; }
  QPlainTextEdit& Memo(HelpPageId page) { return *memos_[static_cast<int>(page)]; }
  QPushButton& OkButton() { return *ok_; }

 private:
  void BuildPages();

  HelpForm& form_;
  QTabWidget* pages_ = nullptr;
  std::array<QPlainTextEdit*, kHelpPageCount> memos_{};
  QPushButton* ok_ = nullptr;
};

}  // namespace tempolaris::ui
