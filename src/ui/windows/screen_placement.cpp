/*
 * Decides whether a window rectangle is sufficiently visible on one screen and otherwise shifts
 * its corner onto the screen with the smallest gap. The decision works on plain rectangles; just
 * the last function asks Qt for the real screens.
 */
#include "ui/windows/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace tempolaris::ui {

namespace {

bool ShowsEnough(const QRect& window, const QRect& screen) {
  const QRect visible = window.intersected(screen);
  // A window narrower or lower than 40 pixels must show that whole side instead, as it could not
  // reach the limit.
  return visible.width() >= std::min(kMinVisiblePx, window.width()) &&
         visible.height() >= std::min(kMinVisiblePx, window.height());
}

// Squared gap between the two rectangles; 0 when they touch or overlap.
long long Gap(const QRect& a, const QRect& b) {
  const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

// A window larger than the screen keeps its top-left corner on it.
int Clamp(int value, int low, int high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

QPoint PlaceOnScreens(const QRect& window, const QList<QRect>& screens) {
  if (screens.isEmpty()) {
    return window.topLeft();
  }
  for (const QRect& screen : screens) {
    if (ShowsEnough(window, screen)) {
      return window.topLeft();
    }
  }
  const QRect* nearest = &screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& screen : screens) {
    const long long gap = Gap(window, screen);
    if (gap < best) {
      best = gap;
      nearest = &screen;
    }
  }
  // QRect's right edge is inclusive, hence the + 1. On a screen from 0 to 1919, a window 800 wide
  // at 2500 moves to 1920 - 800 = 1120.
  return QPoint(Clamp(window.left(), nearest->left(), nearest->right() + 1 - window.width()),
                Clamp(window.top(), nearest->top(), nearest->bottom() + 1 - window.height()));
}

QPoint PlaceOnCurrentScreens(const QRect& window) {
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    screens.append(screen->availableGeometry());
  }
  return PlaceOnScreens(window, screens);
}

}  // namespace tempolaris::ui
