#include "ui/face/ringing_alert.h"

namespace tempolaris::ui {

RingingAlert::RingingAlert(QWidget& parent, const QRect& place) : notice_(parent, place) {}

void RingingAlert::Render(const RingingAlarmFace& face) {
  if (face.announcement.empty()) {
    notice_.Withdraw();
    return;
  }
  const QString text = QString::fromStdString(face.announcement);
  if (face.starts != told_starts_ || notice_.Text().text() != text || !notice_.Showing()) {
    told_starts_ = face.starts;
    notice_.Tell(text);
  }
}

void RingingAlert::TellAgain() {
  if (notice_.Showing()) {
    notice_.Tell(notice_.Text().text());
  }
}

}  // namespace tempolaris::ui
