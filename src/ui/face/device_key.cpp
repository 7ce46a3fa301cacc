/*
 * Paints a push button as a key cap: QPushButton keeps the state and clicks, PaintKeyCap draws the
 * cap, and the caption is centred on the face it returns.
 */
#include "ui/face/device_key.h"

#include <QPainter>

#include "ui/painting/key_painting.h"

namespace tempolaris::ui {

namespace {
const QColor kDisabledCaption(0x8C, 0x8C, 0x8C);
const QColor kFocusMark(0x40, 0x40, 0x40);
constexpr int kFocusInset = 3;
}  // namespace

DeviceKey::DeviceKey(const QString& caption, const QFont& font, const QColor& caption_color,
                     QWidget* parent)
    : QPushButton(caption, parent), caption_color_(caption_color) {
  setFont(font);
  // Fixed here: a later setText() would leave this name unchanged.
  setAccessibleName(caption);
  // The keyboard reaches the device through its shortcuts, never by focus.
  setFocusPolicy(Qt::NoFocus);
}

void DeviceKey::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool pressed = isDown();
  const QRectF face = PaintKeyCap(painter, rect(), PushKeyLook(isEnabled()), pressed);
  painter.setFont(font());
  painter.setPen(isEnabled() ? caption_color_ : kDisabledCaption);
  painter.drawText(face, Qt::AlignCenter, text());
  if (hasFocus()) {
    painter.setPen(QPen(kFocusMark, 1, Qt::DotLine));
    // The extra 1 offsets the pen's width: on a 62-pixel key the outline runs from column 3 to 58,
    // leaving three free on both sides.
    painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
  }
}

}  // namespace tempolaris::ui
