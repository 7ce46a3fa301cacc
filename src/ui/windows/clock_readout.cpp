#include "ui/windows/clock_readout.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tempolaris::ui {
namespace {

// Asked anew at each question, and told of no tick.
class ReadoutInterface : public QAccessibleWidget {
 public:
  explicit ReadoutInterface(ClockReadout* readout)
      : QAccessibleWidget(readout, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      return static_cast<const ClockReadout*>(widget())->SpokenName();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* ReadoutRole(const QString& /*class_name*/, QObject* object) {
  if (auto* readout = dynamic_cast<ClockReadout*>(object)) {
    return new ReadoutInterface(readout);
  }
  return nullptr;
}

}  // namespace

ClockReadout::ClockReadout(const QString& name, QWidget* parent)
    : QWidget(parent), text_(QStringLiteral("00:00:00")) {
  // Asked before the windows' own roles, which would take it for a plain
  // widget; installed before the name is set, as that makes Qt look for the
  // interface, which it then keeps.
  static const bool installed = [] {
    QAccessible::installFactory(&ReadoutRole);
    return true;
  }();
  (void)installed;
  setAccessibleName(name);
  setFocusPolicy(Qt::StrongFocus);
}

void ClockReadout::SetText(const QString& text) {
  if (text != text_) {
    text_ = text;
    update();
  }
}

QString ClockReadout::SpokenName() const {
  return accessibleName() + QLatin1Char(' ') + text_;
}

void ClockReadout::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace tempolaris::ui
