// The menu panel that "M" opens: six buttons that open the other windows
// and one that takes the PC time over.
#pragma once

#include <QPushButton>
#include <array>

#include "ui/face/slate_panel.h"

namespace tempolaris::ui {

enum class MenuButton {
  Help,
  StartParams,
  AlarmParams,
  AlarmTexts,
  AlarmOverview,
  Journal,
  PcTime
};

class MenuPanel : public SlatePanel {
 public:
  explicit MenuPanel(QWidget* parent);

  QPushButton& Button(MenuButton which) { return *buttons_[static_cast<int>(which)]; }
  // The top enabled button takes the keyboard.
  void FocusFirstButton();

 private:
  std::array<QPushButton*, 7> buttons_{};
};

}  // namespace tempolaris::ui
