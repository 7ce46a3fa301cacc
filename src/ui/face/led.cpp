#include "ui/face/led.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"

namespace tempolaris::ui {

namespace {
QString StateText(LedState state) {
  switch (state) {
    case LedState::On:
      return QStringLiteral("an");
    case LedState::Blinking:
      return QStringLiteral("blinkt");
    case LedState::Off:
      break;
  }
  return QStringLiteral("aus");
}
}  // namespace

Led::Led(const QString& accessible_name, QWidget* parent)
    : QWidget(parent), name_(accessible_name) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kLedSize);
  TellState();
}

// The state is in the name, which is what a screen reader reads of a panel;
// it changes as the state does, never at a blink.
void Led::TellState() {
  setAccessibleName(name_ + QStringLiteral(": ") + StateText(state_));
  setAccessibleDescription(StateText(state_));
}

void Led::SetState(const QColor& color, LedState state) {
  if (state != state_) {
    state_ = state;
    TellState();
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
