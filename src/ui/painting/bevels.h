// The lowered frames that seat keys and LEDs in the plate.
#pragma once

#include <QPainter>
#include <QRect>

namespace tempolaris::ui {

// A frame of the given depth drawn just outside inner, shaded as a hollow.
void PaintLoweredFrame(QPainter& painter, const QRect& inner, int depth = 2);

// A frame of the given depth drawn just inside outer, lit as a ridge.
void PaintRaisedEdge(QPainter& painter, const QRect& outer, int depth = 1);

}  // namespace tempolaris::ui
