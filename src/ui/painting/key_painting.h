// How a key of the device looks: a moulded cap standing out of the plate,
// or pushed in while pressed or latched.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace tempolaris::ui {

struct KeyLook {
  QColor faceTop;
  QColor faceBottom;
  qreal radius = 3;
};

// Returns the rectangle of the cap's face, where the caption goes.
QRectF PaintKeyCap(QPainter& painter, const QRectF& bounds, const KeyLook& look, bool pressed);

KeyLook PushKeyLook(bool enabled);
KeyLook ModeKeyLook(bool latched);

}  // namespace tempolaris::ui
