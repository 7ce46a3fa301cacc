#include "ui/mode_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/bevels.h"
#include "ui/device_fonts.h"
#include "ui/device_layout.h"
#include "ui/qt_color.h"

namespace tempolaris::ui {

namespace {
constexpr int kLabelPx = 13;
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

ModePanel::ModePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(kModePanelRect);
  for (const ModeRow& row : kModeRows) {
    const QString label = QString::fromLatin1(row.label);
    auto* key = new ModeKey(label, this);
    key->move(row.keyPos);
    keys_[Index(row.mode)] = key;

    auto* text = new QLabel(label, this);
    text->setFont(PixelFont("Arial", kLabelPx));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, kSilver);
    text->setPalette(palette);
    text->adjustSize();
    text->move(row.labelPos);
    labels_[Index(row.mode)] = text;

    auto* led = new Led(QStringLiteral("LED ") + label, this);
    led->move(row.ledPos);
    leds_[Index(row.mode)] = led;
  }
}

void ModePanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(kModePanelColor));
  PaintRaisedEdge(painter, rect());
  for (const ModeRow& row : kModeRows) {
    PaintLoweredFrame(painter, QRect(row.keyPos, kModeKeySize));
    PaintLoweredFrame(painter, QRect(row.ledPos, kLedSize));
  }
}

void ModePanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

}  // namespace tempolaris::ui
