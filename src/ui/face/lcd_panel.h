// The LCD background with its two rows. It takes the mouse for itself, so a
// drag on the LCD does not move the window. It holds the window's keyboard
// focus for screen readers, which read it by the words the device gives:
// both rows when they ask, and each change told once in a notice. The keys
// pass on to the window.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "ui/face/lcd_row.h"
#include "ui/face/reader_notice.h"

namespace tempolaris::ui {

class LcdPanel : public QWidget {
 public:
  explicit LcdPanel(QWidget* parent);

  LcdRow& Row(int index) { return index == 0 ? row0_ : row1_; }
  const LcdRow& Row(int index) const { return index == 0 ? row0_ : row1_; }
  void SetBackground(const QColor& color);
  // A right click on either row, at this global position.
  void SetOnMenuRequest(std::function<void(QPoint)> on_request) {
    on_menu_request_ = std::move(on_request);
  }
  const QColor& Background() const { return background_; }

  // What a reader reads whenever it asks; a reading that changes by itself,
  // as the running clock does, is told to no one.
  void SetReading(const QString& reading);
  const QString& Reading() const { return reading_; }
  // Tells words once, as they come.
  void Announce(const QString& words) { notice_.Tell(words); }
  const ReaderNotice& Told() const { return notice_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  LcdRow row0_;
  LcdRow row1_;
  QColor background_;
  QString reading_;
  ReaderNotice notice_;
  std::function<void(QPoint)> on_menu_request_;
};

}  // namespace tempolaris::ui
