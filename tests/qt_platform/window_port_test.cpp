// The Qt side of the timer and window ports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "fake/virtual_platform.h"
#include "qt_platform/qt_clock_port.h"

#include "qt_platform/qt_timer_port.h"
#include "qt_platform/qt_window_port.h"

namespace tempolaris::platform {
namespace {

// An elapsed clock that moves only when told, so the due instants a timer
// reports follow from its schedule alone.
class SteppedClock : public ClockPort {
 public:
  CivilTime PcNow() override { return {}; }
  std::int64_t ElapsedMs() override { return now_ms; }
  std::int32_t PcUtcOffsetSeconds() override { return 0; }
  std::int64_t now_ms = 50'000;
};

TEST(QtTimerPortTest, TimersRepeatUntilStoppedAndReportTheirId) {
  SteppedClock clock;
  QtTimerPort timers{clock};
  std::vector<TimerId> fired;
  timers.SetHandler([&](TimerId id, std::int64_t) {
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

// A handler that ran late hands on neither its lateness to the instants it is
// given nor to a timer it restarts; one a whole interval late starts afresh.
TEST(QtTimerPortTest, DueInstantsKeepTheBeatOfTheSchedule) {
  constexpr int kInterval = 5;
  constexpr std::int64_t kStart = 50'000;
  struct Case {
    const char* what;
    std::int64_t late_ms;  // how late each handler runs
    bool restart;          // the handler stops and starts its own timer
    std::vector<std::int64_t> want;
  };
  const Case cases[] = {
      {"repeating, on time", 0, false, {kStart + 5, kStart + 10, kStart + 15}},
      {"repeating, late", 3, false, {kStart + 5, kStart + 10, kStart + 15}},
      {"restarted, late", 3, true, {kStart + 5, kStart + 10, kStart + 15}},
      // Each handler runs 7 ms after its due instant: the next counts from then.
      {"restarted, an interval late", 7, true, {kStart + 5, kStart + 17, kStart + 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedClock clock;
    clock.now_ms = kStart;
    QtTimerPort timers{clock};
    std::vector<std::int64_t> dues;
    timers.SetHandler([&](TimerId id, std::int64_t due) {
      dues.push_back(due);
      clock.now_ms = due + c.late_ms;
      if (dues.size() == c.want.size()) {
        timers.Stop(id);
      } else if (c.restart) {
        timers.Stop(id);
        timers.Start(id, kInterval);
      }
    });
    timers.Start(TimerId::AlarmInterval, kInterval);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dues.size() >= c.want.size(); }));
    EXPECT_EQ(dues, c.want);
  }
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

// A missed alarm's report is no error: the warning icon, not the critical one.
TEST_F(QtWindowPortTest, AReportShowsTheWarningIconAndAnErrorTheCriticalOne) {
  port.ShowReport("Alarm verpasst: Uhr verstellt\n\n07:00 Morgenpillen");
  port.ShowError("Die Datei kann nicht geschrieben werden.");
  std::map<QString, QMessageBox::Icon> icons;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
      icons[box->text()] = box->icon();
      EXPECT_EQ(box->windowModality(), Qt::NonModal);
      box->close();
    }
  }
  EXPECT_EQ(
      icons,
      (std::map<QString, QMessageBox::Icon>{
          {QStringLiteral("Alarm verpasst: Uhr verstellt\n\n07:00 Morgenpillen"),
           QMessageBox::Warning},
          {QStringLiteral("Die Datei kann nicht geschrieben werden."), QMessageBox::Critical}}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The device's wait over the Qt ports: it returns once its time is up, not
// before, and events go on being handled meanwhile.
TEST(QtWaitTest, DeviceWaitReturnsAfterItsTimeAndHandlesEventsMeanwhile) {
  QtClockPort clock;
  QtTimerPort timers{clock};
  QtWindowPort port;
  testing::VirtualScheduler unused_scheduler;
  testing::RecordingSound sound{unused_scheduler};
  testing::MemorySettings settings;
  testing::RecordingAutostart autostart;
  testing::FakeHost host;
  testing::FakeInstance instance;
  testing::RecordingNotifications notifications{unused_scheduler};
  testing::MemoryJournal journal;
  Device device{Ports{timers, clock, sound, settings, autostart, host, instance, port,
                      notifications, journal}};
  timers.SetHandler([&](TimerId id, std::int64_t due) { device.OnTimer(id, due); });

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
