#include "ui/face/lcd_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"

namespace tempolaris::ui {

LcdPanel::LcdPanel(QWidget* parent) : QWidget(parent), row0_(this), row1_(this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(kLcdBkgRect);
  row0_.setGeometry(kRow0Rect);
  row1_.setGeometry(kRow1Rect);
  for (LcdRow* row : {&row0_, &row1_}) {
    row->setToolTip(QStringLiteral("Click right"));
  }
  setAccessibleName(QStringLiteral("Anzeige"));
}

void LcdPanel::SetBackground(const QColor& color) {
  if (color != background_) {
    background_ = color;
    update();
  }
}

void LcdPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
}

// The rows pass their presses on to here.
void LcdPanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const QWidget* hit = childAt(event->position().toPoint());
  if (event->button() == Qt::RightButton && (hit == &row0_ || hit == &row1_) && on_menu_request_) {
    on_menu_request_(event->globalPosition().toPoint());
  }
}

}  // namespace tempolaris::ui
