#include "ui/painting/bevels.h"

namespace tempolaris::ui {

namespace {
const QColor kShadow(0, 0, 0, 110);
const QColor kLight(255, 255, 255, 80);

void PaintEdges(QPainter& painter, const QRect& r, const QColor& top_left,
                const QColor& bottom_right) {
  painter.setPen(top_left);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(bottom_right);
  painter.drawLine(r.bottomLeft() + QPoint(1, 0), r.bottomRight());
  painter.drawLine(r.topRight() + QPoint(0, 1), r.bottomRight());
}
}  // namespace

void PaintLoweredFrame(QPainter& painter, const QRect& inner, int depth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 1; i <= depth; ++i) {
    PaintEdges(painter, inner.adjusted(-i, -i, i, i), kShadow, kLight);
  }
  painter.restore();
}

void PaintRaisedEdge(QPainter& painter, const QRect& outer, int depth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < depth; ++i) {
    PaintEdges(painter, outer.adjusted(i, i, -i, -i), kLight, kShadow);
  }
  painter.restore();
}

}  // namespace tempolaris::ui
