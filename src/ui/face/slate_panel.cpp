#include "ui/face/slate_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"
#include "ui/painting/bevels.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {

SlatePanel::SlatePanel(const QString& accessible_name, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(kShellPanelRect);
  setAccessibleName(accessible_name);
  hide();
}

QPushButton* SlatePanel::AddButton(const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, this);
  button->setGeometry(geometry);
  // Outside a dialog a push button ignores Return unless told otherwise.
  button->setAutoDefault(true);
  return button;
}

void SlatePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(kShellPanelColor));
  PaintLoweredFrame(painter, rect().adjusted(1, 1, -1, -1), 1);
}

void SlatePanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

}  // namespace tempolaris::ui
