// The Qt side of the timer and window ports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "fake/virtual_platform.h"
#include "qt_platform/qt_clock_port.h"

#include "qt_platform/qt_timer_port.h"
#include "qt_platform/qt_window_port.h"

namespace tempolaris::platform {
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
      // A window of its own, readable while the device sits in the taskbar.
      EXPECT_EQ(box->parentWidget(), nullptr);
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

// The device's wait over the Qt ports: it returns once its time is up, not
// before, and events go on being handled meanwhile.
TEST(QtWaitTest, DeviceWaitReturnsAfterItsTimeAndHandlesEventsMeanwhile) {
  QtTimerPort timers;
  QtClockPort clock;
  QtWindowPort port;
  testing::VirtualScheduler unused_scheduler;
  testing::RecordingSound sound{unused_scheduler};
  testing::MemorySettings settings;
  testing::RecordingAutostart autostart;
  testing::FakeHost host;
  testing::FakeInstance instance;
  testing::RecordingNotifications notifications{unused_scheduler};
  Device device{
      Ports{timers, clock, sound, settings, autostart, host, instance, port, notifications}};
  timers.SetHandler([&](TimerId id) { device.OnTimer(id); });

  constexpr int kWaitMs = 60;
  QElapsedTimer elapsed;
  std::vector<std::string> trace;
  QTimer::singleShot(10, [&] { trace.push_back("event at " + std::to_string(elapsed.elapsed())); });
  elapsed.start();
  device.WaitMs(kWaitMs);
  const qint64 waited_ns = elapsed.nsecsElapsed();
  trace.push_back("returned");

  // The timer counts whole milliseconds, so allow it the one it may round away.
  EXPECT_GE(waited_ns, (kWaitMs - 1) * 1'000'000LL);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].rfind("event at ", 0), 0u) << trace[0];
  EXPECT_FALSE(timers.IsActive(TimerId::Delay1));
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
}  // namespace tempolaris::platform
