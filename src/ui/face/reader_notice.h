// Words told to a screen reader once, as they come: an object in the
// notification role that comes to show with a label holding them. Orca 43
// speaks a notification as it comes to show; a name changing on Qt 6.4
// reaches it as an object, not as words, and is not spoken. The notice draws
// nothing and takes no click.
#pragma once

#include <QLabel>
#include <QWidget>

namespace tempolaris::ui {

class ReaderNotice {
 public:
  // Lies over place in parent, unseen.
  ReaderNotice(QWidget& parent, const QRect& place);

  // Shows words, told at once, also when they are the words told last.
  void Tell(const QString& words);
  void Withdraw();
  bool Showing() const { return !notice_->isHidden(); }

  const QWidget& Notice() const { return *notice_; }
  const QLabel& Text() const { return *text_; }

 private:
  QWidget* notice_ = nullptr;
  QLabel* text_ = nullptr;
};

}  // namespace tempolaris::ui
