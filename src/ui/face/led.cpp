#include "ui/face/led.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"

namespace tempolaris::ui {

namespace {
const QString kLit = QStringLiteral("an");
const QString kDark = QStringLiteral("aus");
}  // namespace

Led::Led(const QString& accessible_name, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kLedSize);
  setAccessibleName(accessible_name);
  setAccessibleDescription(kDark);
}

void Led::SetState(const QColor& color, bool lit) {
  if (lit != lit_) {
    lit_ = lit;
    setAccessibleDescription(lit ? kLit : kDark);
  }
  if (color != color_) {
    color_ = color;
    update();
  }
}

void Led::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
}

// Every LED takes the mouse, as the device's LEDs are panels of their own.
void Led::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void Led::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      on_click_) {
    on_click_();
  }
}

}  // namespace tempolaris::ui
