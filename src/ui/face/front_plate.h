// The picture behind every control: a grey-blue metal plate in a dark-red
// wooden frame, the recessed LCD window, the lined name band, and the wells
// the keys and LEDs sit in. Drawn, not loaded, so it is sharp at any scale.
#pragma once

#include <QPixmap>
#include <QSize>

namespace tempolaris::ui {

// The plate for a window of the given size, at the given device pixel ratio.
QPixmap PaintFrontPlate(const QSize& size, qreal device_pixel_ratio);

}  // namespace tempolaris::ui
