// The exit question: "Möchten Sie die Alarmuhr beenden?" with "Ja", "Nein"
// and "in Taskleiste". Whether it shows and what its buttons do is the
// device's business.
#pragma once

#include <QPushButton>

#include "ui/face/slate_panel.h"

namespace tempolaris::ui {

class ExitPanel : public SlatePanel {
 public:
  explicit ExitPanel(QWidget* parent);

  QPushButton& YesButton() { return *yes_; }
  QPushButton& NoButton() { return *no_; }
  QPushButton& TaskbarButton() { return *taskbar_; }

 private:
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
  QPushButton* taskbar_ = nullptr;
};

}  // namespace tempolaris::ui
