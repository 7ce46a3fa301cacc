#include "ui/face/lcd_panel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"

namespace tempolaris::ui {
namespace {

// Named by what it shows, asked anew at each question: a name changing
// every second would be spoken every second.
class LcdInterface : public QAccessibleWidget {
 public:
  explicit LcdInterface(LcdPanel* lcd) : QAccessibleWidget(lcd, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      return static_cast<const LcdPanel*>(widget())->Reading();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* LcdRole(const QString& /*class_name*/, QObject* object) {
  if (auto* lcd = dynamic_cast<LcdPanel*>(object)) {
    return new LcdInterface(lcd);
  }
  return nullptr;
}

}  // namespace

LcdPanel::LcdPanel(QWidget* parent)
    : QWidget(parent),
      row0_(this),
      row1_(this),
      notice_(*this, QRect(QPoint(0, 0), kLcdBkgRect.size())) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(kLcdBkgRect);
  row0_.setGeometry(kRow0Rect);
  row1_.setGeometry(kRow1Rect);
  for (LcdRow* row : {&row0_, &row1_}) {
    row->setToolTip(QStringLiteral("Click right"));
  }
  row0_.setAccessibleDescription(QStringLiteral("Zeile 1"));
  row1_.setAccessibleDescription(QStringLiteral("Zeile 2"));
  setFocusPolicy(Qt::StrongFocus);
  // Asked before the window's own roles, which would take it for a plain widget.
  static const bool installed = [] {
    QAccessible::installFactory(&LcdRole);
    return true;
  }();
  (void)installed;
}

void LcdPanel::SetReading(const QString& reading) {
  reading_ = reading;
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
