/*
 * Fills a context menu from a table of captions, storing each action under the index of its
 * caption.
 */
#include "ui/face/popup_menu.h"

namespace tempolaris::ui {

namespace {
// In the order of PopupItem.
constexpr std::array<const char*, 9> kCaptions{
    "Bedienung",
    "Startparameter",
    "Alarmparameter",
    "Alarmtexte editieren",
    "Alarmübersicht",
    "Verlauf",
    "Sekundentick ein",
    "Sekundentick aus",
    "Computerzeit übernehmen",
};
}  // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
  setAccessibleName(QStringLiteral("Popup-Menü"));
  // The table has nine captions, so items_ must hold no more than that.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i] = addAction(QString::fromUtf8(kCaptions[i]));
  }
  Item(PopupItem::PcTimeSync).setCheckable(true);
}

}  // namespace tempolaris::ui
