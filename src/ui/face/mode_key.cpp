/*
 * Paints a checkable key whose latch is set from outside and reports the mouse passing over it.
 */
#include "ui/face/mode_key.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"
#include "ui/painting/key_painting.h"

namespace tempolaris::ui {

namespace {
constexpr int kCaptionPx = 13;
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

ModeKey::ModeKey(const QString& accessible_name, QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  resize(kModeKeySize);
  setFont(PixelFont("Arial", kCaptionPx));
  setAccessibleName(accessible_name);
  // Without tracking, Qt sends moves only while a button is held, and those never count as a
  // hover.
  setMouseTracking(true);
  // The keyboard reaches the device through its shortcuts, never by focus.
  setFocusPolicy(Qt::NoFocus);
}

void ModeKey::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  if (event->buttons() == Qt::NoButton && on_hover_) {
    // Stops the move here; an ignored one would go on to the parent widget.
    event->accept();
    on_hover_();
  }
}

void ModeKey::SetLatched(bool latched) {
  if (latched != isChecked()) {
    setChecked(latched);
  }
}

void ModeKey::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool latched = isChecked();
  // The key looks pressed while held or latched, but its colours follow the latch alone. The
  // caption is centred in the returned face.
  const QRectF face = PaintKeyCap(painter, rect(), ModeKeyLook(latched), latched || isDown());
  painter.setFont(font());
  painter.setPen(kSilver);
  painter.drawText(face, Qt::AlignCenter, text());
}

}  // namespace tempolaris::ui
