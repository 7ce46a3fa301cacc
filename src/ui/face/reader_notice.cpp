#include "ui/face/reader_notice.h"

#include <QPalette>

#include "ui/windows/window_roles.h"

namespace tempolaris::ui {

ReaderNotice::ReaderNotice(QWidget& parent, const QRect& place) {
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
  // the words in its own way, so the label is there but draws in no colour.
  QPalette unseen = text_->palette();
  unseen.setColor(QPalette::WindowText, Qt::transparent);
  text_->setPalette(unseen);
  notice_->hide();
}

// Readers announce a notification as it comes to show, and read its labels
// then: it stays shown until the next words or the withdrawal.
void ReaderNotice::Tell(const QString& words) {
  notice_->hide();
  text_->setText(words);
  notice_->show();
}

void ReaderNotice::Withdraw() {
  notice_->hide();
}

}  // namespace tempolaris::ui
