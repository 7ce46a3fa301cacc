#include "ui/face/menu_panel.h"

#include "ui/face/device_layout.h"
#include "ui/windows/window_roles.h"

namespace tempolaris::ui {

namespace {
// Top to bottom, in the order of MenuButton. "Startparamenter" is the
// device's own spelling.
constexpr std::array<const char*, 7> kCaptions{
    "Hilfe",           "Startparamenter", "Alarmparameter",     "Alarm-Texte",
    "Alarm-Übersicht", "Verlauf",         "PC-Zeit übernehmen",
};
}  // namespace

MenuPanel::MenuPanel(QWidget* parent) : SlatePanel(QStringLiteral("Menü"), parent) {
  SetButtonsRole(*this, QAccessible::MenuItem);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i] = AddButton(QString::fromUtf8(kCaptions[i]), kMenuButtonRects[i]);
  }
}

void MenuPanel::FocusFirstButton() {
  for (QPushButton* button : buttons_) {
    if (button->isEnabled()) {
      button->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace tempolaris::ui
