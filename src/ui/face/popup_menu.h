// The popup menu of the plate, the LCD rows, "M" and " i". It holds the
// items; what they do and whether the check mark shows is the device's.
#pragma once

#include <QAction>
#include <QMenu>
#include <array>

namespace tempolaris::ui {

enum class PopupItem {
  Help,
  StartParams,
  AlarmParams,
  AlarmTexts,
  AlarmOverview,
  Journal,
  SecondTickOn,
  SecondTickOff,
  PcTimeSync,
};

class PopupMenu : public QMenu {
 public:
  explicit PopupMenu(QWidget* parent);

  QAction& Item(PopupItem which) { return *items_[static_cast<int>(which)]; }

 private:
  std::array<QAction*, 9> items_{};
};

}  // namespace tempolaris::ui
