#include "ui/painting/key_painting.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace tempolaris::ui {

namespace {
constexpr int kPressedDarkerPercent = 112;
constexpr int kRimDarkerPercent = 250;
const QColor kHighlight(255, 255, 255, 150);
const QColor kShade(0, 0, 0, 70);
}  // namespace

QRectF PaintKeyCap(QPainter& painter, const QRectF& bounds, const KeyLook& look, bool pressed) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outer = bounds.adjusted(0.5, 0.5, -0.5, -0.5);

  QLinearGradient face(outer.topLeft(), outer.bottomLeft());
  const QColor top = pressed ? look.faceTop.darker(kPressedDarkerPercent) : look.faceTop;
  const QColor bottom = pressed ? look.faceBottom.darker(kPressedDarkerPercent) : look.faceBottom;
  face.setColorAt(0, top);
  face.setColorAt(1, bottom);
  painter.setPen(QPen(look.faceBottom.darker(kRimDarkerPercent), 1));
  painter.setBrush(face);
  painter.drawRoundedRect(outer, look.radius, look.radius);

  // A lit upper edge stands out; a shaded one is pushed in.
  const QRectF inner = outer.adjusted(1, 1, -1, -1);
  QPainterPath upper;
  upper.moveTo(inner.bottomLeft() + QPointF(0, -look.radius));
  upper.lineTo(inner.topLeft() + QPointF(0, look.radius));
  upper.quadTo(inner.topLeft(), inner.topLeft() + QPointF(look.radius, 0));
  upper.lineTo(inner.topRight() + QPointF(-look.radius, 0));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(pressed ? kShade : kHighlight, 1));
  painter.drawPath(upper);
  if (!pressed) {
    QPainterPath lower;
    lower.moveTo(inner.topRight() + QPointF(0, look.radius));
    lower.lineTo(inner.bottomRight() + QPointF(0, -look.radius));
    lower.quadTo(inner.bottomRight(), inner.bottomRight() + QPointF(-look.radius, 0));
    lower.lineTo(inner.bottomLeft() + QPointF(look.radius, 0));
    painter.setPen(QPen(kShade, 1));
    painter.drawPath(lower);
  }
  painter.restore();
  return pressed ? inner.translated(0.5, 1) : inner;
}

KeyLook PushKeyLook(bool enabled) {
  if (enabled) {
    return {QColor(0xF2, 0xF2, 0xEE), QColor(0xC4, 0xC6, 0xC6)};
  }
  return {QColor(0xDA, 0xDB, 0xD8), QColor(0xC0, 0xC2, 0xC2)};
}

KeyLook ModeKeyLook(bool latched) {
  // A latched key sits deep in its frame, in the shadow of the panel.
  if (latched) {
    return {QColor(0x3C, 0x3F, 0x46), QColor(0x56, 0x5A, 0x62), 2};
  }
  return {QColor(0xA6, 0xAA, 0xB2), QColor(0x62, 0x66, 0x6F), 2};
}

}  // namespace tempolaris::ui
