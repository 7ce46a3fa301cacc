#include "ui/face/ringing_alert.h"

#include <QPalette>

#include "ui/windows/window_roles.h"

namespace tempolaris::ui {

RingingAlert::RingingAlert(QWidget& parent, const QRect& place) {
  notice_ = new QWidget(&parent);
  SetAccessibleRole(*notice_, QAccessible::Notification);
  notice_->setGeometry(place);
  notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The label alone carries the words: readers pass over a notification's
  // label that its own name says already.
  text_ = new QLabel(notice_);
  text_->setGeometry(QRect(QPoint(0, 0), place.size()));
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Readers read a notification's labels only while they show; the face shows
  // the alarm in its own way, so the label is there but draws in no colour.
  QPalette unseen = text_->palette();
  unseen.setColor(QPalette::WindowText, Qt::transparent);
  text_->setPalette(unseen);
  notice_->hide();
}

void RingingAlert::Render(const RingingAlarmFace& face) {
  if (face.announcement.empty()) {
    notice_->hide();
    return;
  }
  const QString text = QString::fromStdString(face.announcement);
  if (face.starts != told_starts_ || text_->text() != text || notice_->isHidden()) {
    told_starts_ = face.starts;
    text_->setText(text);
    Tell();
  }
}

void RingingAlert::TellAgain() {
  if (!notice_->isHidden()) {
    Tell();
  }
}

// Readers announce a notification as it comes to show.
void RingingAlert::Tell() {
  notice_->hide();
  notice_->show();
}

}  // namespace tempolaris::ui
