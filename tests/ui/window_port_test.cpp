// The Qt side of the timer and window ports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "ui/qt_timer_port.h"
#include "ui/qt_window_port.h"

namespace tempolaris::ui {
namespace {

TEST(QtTimerPortTest, TimersRepeatUntilStoppedAndReportTheirId) {
  QtTimerPort timers;
  std::vector<TimerId> fired;
  timers.SetHandler([&](TimerId id) {
    fired.push_back(id);
    if (fired.size() == 3) {
      timers.Stop(id);  // the one-shot timers stop themselves like this
    }
  });
  timers.Start(TimerId::Timer3, 5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() >= 3; }));
  EXPECT_FALSE(timers.IsActive(TimerId::Timer3));
  QTest::qWait(30);
  EXPECT_EQ(fired, std::vector<TimerId>(3, TimerId::Timer3));
  EXPECT_FALSE(timers.IsActive(TimerId::Timer1));
}

class QtWindowPortTest : public ::testing::Test {
 protected:
  QWidget window;
  QtWindowPort port;
  int repaints = 0;

  void SetUp() override {
    port.Attach(&window, [this] { ++repaints; });
  }
};

TEST_F(QtWindowPortTest, AnErrorShowsWithoutBlockingAndTheSameOneIsNotStacked) {
  port.ShowError("Die Datei kann nicht geschrieben werden.");  // returns: no modal loop
  port.ShowError("Die Datei kann nicht geschrieben werden.");
  EXPECT_EQ(port.OpenErrorCount(), 1);
  port.ShowError("Ein anderer Fehler.");
  EXPECT_EQ(port.OpenErrorCount(), 2);

  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top);
        box && box->text() == QStringLiteral("Ein anderer Fehler.")) {
      EXPECT_EQ(box->windowModality(), Qt::NonModal);
      box->close();
    }
  }
  EXPECT_EQ(port.OpenErrorCount(), 1);
  port.ShowError("Ein anderer Fehler.");  // closed, so shown again
  EXPECT_EQ(port.OpenErrorCount(), 2);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top)) {
      box->close();
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(QtWindowPortTest, WaitingHandlesTheNextEventAndReturns) {
  bool fired = false;
  QTimer::singleShot(5, [&] { fired = true; });
  while (!fired) {
    port.WaitForNextEvent();
  }
  SUCCEED();
}

TEST_F(QtWindowPortTest, QuitIsRememberedAndRepaintGoesToTheWindow) {
  EXPECT_FALSE(port.QuitRequested());
  port.RepaintNow();
  EXPECT_EQ(repaints, 1);
  port.Quit();
  EXPECT_TRUE(port.QuitRequested());
  // The quit is queued for the main loop; drop it so other tests keep theirs.
  QCoreApplication::removePostedEvents(QCoreApplication::instance());
}

}  // namespace
}  // namespace tempolaris::ui
