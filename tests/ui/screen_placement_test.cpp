/*
 * Checks where a stored window position ends up on the monitors now present. The tests give
 * PlaceOnScreens a rectangle of one fixed window size and a list of screens, and compare the
 * corner it returns.
 */
#include "ui/windows/screen_placement.h"

#include <gtest/gtest.h>

namespace tempolaris::ui {
namespace {

const QSize kWindow(685, 235);
const QRect kLeftScreen(0, 0, 1280, 1024);
const QRect kRightScreen(1280, 200, 1920, 1080);

struct Case {
  const char* what;
  QPoint stored;
  QList<QRect> screens;
  QPoint expected;
};

TEST(ScreenPlacementTest, APositionOffEveryScreenMovesOntoTheNearestOne) {
  // A position stays if enough of the window shows: 50 by 50 pixels do, a strip 10 wide or 35 high
  // (the gap case) does not. Otherwise it is clamped to the nearest screen, as in x = 3200 - 685,
  // y = 200.
  const Case cases[] = {
      {"inside", {100, 100}, {kLeftScreen}, {100, 100}},
      {"partly out but graspable", {1280 - 50, 1024 - 50}, {kLeftScreen}, {1230, 974}},
      {"a sliver left on screen", {1280 - 10, 100}, {kLeftScreen}, {1280 - 685, 100}},
      {"far right", {9000, 300}, {kLeftScreen}, {1280 - 685, 300}},
      {"above and left", {-2000, -900}, {kLeftScreen}, {0, 0}},
      {"below", {200, 5000}, {kLeftScreen}, {200, 1024 - 235}},
      {"right of a removed monitor, near the right one",
       {3400, 100},
       {kLeftScreen, kRightScreen},
       {3200 - 685, 200}},
      {"on the second screen", {2000, 600}, {kLeftScreen, kRightScreen}, {2000, 600}},
      {"in the gap above the right screen", {2000, 0}, {kLeftScreen, kRightScreen}, {2000, 200}},
      {"no screens known", {9000, 9000}, {}, {9000, 9000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOnScreens(QRect(c.stored, kWindow), c.screens), c.expected) << c.what;
  }
}

TEST(ScreenPlacementTest, AWindowLargerThanTheScreenKeepsItsTopLeftCornerOnIt) {
  const QRect tiny(0, 0, 640, 200);
  EXPECT_EQ(PlaceOnScreens(QRect(QPoint(5000, 5000), kWindow), {tiny}), QPoint(0, 0));
}

}  // namespace
}  // namespace tempolaris::ui
