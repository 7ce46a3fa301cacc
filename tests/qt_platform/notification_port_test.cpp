// The Qt notification port without a notification service: a report window
// says the same, and the call never blocks.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "fake/virtual_platform.h"
#include "qt_platform/qt_notification_port.h"

namespace tempolaris::platform {
namespace {

TEST(QtNotificationPortTest, WithoutASessionBusAReportWindowSaysTheSame) {
  // Read at the first use of the session bus in this process.
  QTemporaryDir nowhere;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + nowhere.path().toUtf8() + "/no-bus");
  testing::VirtualScheduler scheduler;
  testing::RecordingWindow window{scheduler};
  QtNotificationPort port{window};
  port.Notify("Alarm verpasst: PC im Ruhezustand", "07:00 Frühstück");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.reports.empty(); }));
  EXPECT_TRUE(window.errors.empty()) << "a missed alarm is no error";
  EXPECT_EQ(window.reports,
            std::vector<std::string>{"Alarm verpasst: PC im Ruhezustand\n\n07:00 Frühstück"});
}

}  // namespace
}  // namespace tempolaris::platform
