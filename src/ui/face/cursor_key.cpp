#include "ui/face/cursor_key.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>

#include "ui/painting/key_painting.h"

namespace tempolaris::ui {

namespace {
const QColor kArrow(0x20, 0x28, 0x38);
const QColor kDisabledArrow(0x8C, 0x8C, 0x8C);
// The arrow's share of the key face's shorter side.
constexpr qreal kArrowScale = 0.62;

qreal AngleOf(ArrowDirection direction) {
  switch (direction) {
    case ArrowDirection::Right:
      return 0;
    case ArrowDirection::Down:
      return 90;
    case ArrowDirection::Left:
      return 180;
    case ArrowDirection::Up:
      return 270;
  }
  return 0;
}
}  // namespace

void PaintArrow(QPainter& painter, const QRectF& box, ArrowDirection direction,
                const QColor& color) {
  // An arrow pointing right in a unit square around the origin; turned and
  // scaled onto the box.
  const QPolygonF unit{{-0.5, -0.14}, {0.02, -0.14}, {0.02, -0.42}, {0.5, 0.0},
                       {0.02, 0.42},  {0.02, 0.14},  {-0.5, 0.14}};
  const qreal side = std::min(box.width(), box.height()) * kArrowScale;
  QTransform place;
  place.translate(box.center().x(), box.center().y());
  place.rotate(AngleOf(direction));
  place.scale(side, side);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(place.map(unit));
  painter.restore();
}

CursorKey::CursorKey(ArrowDirection direction, const QString& accessible_name, QWidget* parent)
    : QPushButton(parent), direction_(direction) {
  setAccessibleName(accessible_name);
  // The keyboard reaches the device through its shortcuts, never by focus.
  setFocusPolicy(Qt::NoFocus);
}

void CursorKey::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF face = PaintKeyCap(painter, rect(), PushKeyLook(isEnabled()), isDown());
  PaintArrow(painter, face, direction_, isEnabled() ? kArrow : kDisabledArrow);
}

}  // namespace tempolaris::ui
