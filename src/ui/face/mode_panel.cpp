/*
 * Builds a key, a label and an LED from each row of the layout table, paints the frames around
 * them and reports hovering. The keys report moves over themselves through callbacks, while the
 * panel works out for itself when the mouse is over its bare surface.
 */
#include "ui/face/mode_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"
#include "ui/painting/bevels.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {

namespace {
constexpr int kLabelPx = 13;
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

namespace {
// The frames around keys and LEDs are painted on the panel but are not its
// bare surface.
constexpr int kFrameDepth = 2;

bool OnAFrame(const QPoint& pos) {
  for (const ModeRow& row : kModeRows) {
    for (const QRect& seat : {QRect(row.keyPos, kModeKeySize), QRect(row.ledPos, kLedSize)}) {
      // Grown by the frame depth on all sides, so a seat starting at x = 10 counts from x = 8.
      if (seat.adjusted(-kFrameDepth, -kFrameDepth, kFrameDepth, kFrameDepth).contains(pos)) {
        return true;
      }
    }
  }
  return false;
}
}  // namespace

ModePanel::ModePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setGeometry(kModePanelRect);
  for (const ModeRow& row : kModeRows) {
    const QString label = QString::fromLatin1(row.label);
    auto* key = new ModeKey(label, this);
    key->move(row.keyPos);
    // Modes in the table must run from 1 to 4, as the slot is the mode less one. The panel owns
    // the widget as its parent, so the array just points to it.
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
  // The widget is declared opaque, so the whole area has to be filled at each paint.
  painter.fillRect(rect(), ToQColor(kModePanelColor));
  PaintRaisedEdge(painter, rect());
  for (const ModeRow& row : kModeRows) {
    PaintLoweredFrame(painter, QRect(row.keyPos, kModeKeySize), kFrameDepth);
    PaintLoweredFrame(painter, QRect(row.ledPos, kLedSize), kFrameDepth);
  }
}

void ModePanel::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void ModePanel::SetOnKeyHover(std::function<void(int mode)> on_hover) {
  for (const ModeRow& row : kModeRows) {
    // Each key gets its own copy of the callback and of its mode number. The callback must not be
    // empty: the wrapper around it always counts as set, and calling an empty function throws.
    Key(row.mode).SetOnHover([on_hover, mode = row.mode] { on_hover(mode); });
  }
}

// Labels and LEDs do not track the mouse, so their moves never arrive here.
void ModePanel::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->buttons() == Qt::NoButton && childAt(pos) == nullptr && !OnAFrame(pos) &&
      on_surface_hover_) {
    on_surface_hover_();
  }
}

}  // namespace tempolaris::ui
