// Keeps a stored window position reachable: a window that would lie off
// every screen (a monitor since removed, say) is moved onto the nearest one.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace tempolaris::ui {

// A window counts as on a screen when at least this much of it shows there.
inline constexpr int kMinVisiblePx = 40;

// The top-left corner to use for window; unchanged when it is on a screen,
// and also when there are no screens to judge by.
QPoint PlaceOnScreens(const QRect& window, const QList<QRect>& screens);

// The same, against the screens the window system has now.
QPoint PlaceOnCurrentScreens(const QRect& window);

}  // namespace tempolaris::ui
