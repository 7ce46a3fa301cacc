// The Qt notification port against a stand-in notification service on a
// session bus of the test's own: what Notify carries, one notice for alarms
// ringing in a row, the actions that come back, and each withdrawal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <optional>

#include "fake/virtual_platform.h"
#include "notification_service_test.h"
#include "qt_platform/qt_notification_port.h"

namespace tempolaris::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kServiceConnection = QStringLiteral("stand-in service");
const QStringList kRingingActions{QStringLiteral("default"), QStringLiteral("Anzeigen"),
                                  QStringLiteral("quittieren"), QStringLiteral("Quittieren")};

class NotificationService : public ::testing::Test {
 protected:
  void SetUp() override {
    QDBusConnection bus = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), kServiceConnection);
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kService));
    port.SetRingingActionHandler([this](RingingNoticeAction a) { actions.push_back(a); });
  }
  void TearDown() override {
    QDBusConnection bus = QDBusConnection(kServiceConnection);
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
  }

  // The service's signal, as a click on the notice sends it.
  void Click(uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, "ActionInvoked");
    signal << id << action;
    QDBusConnection(kServiceConnection).send(signal);
  }
  bool WaitForCalls(std::size_t notifies, std::size_t closes = 0) {
    return QTest::qWaitFor(
        [&] { return service.notified.size() >= notifies && service.closed.size() >= closes; });
  }
  uint LastId() const { return service.notified.back().id; }
  // The port knows a notice's id only once the service's answer has come.
  bool WaitForId() {
    return QTest::qWaitFor([&] { return port.RingingNoticeUp(); });
  }

  StandInNotifications service;
  testing::VirtualScheduler scheduler;
  testing::RecordingWindow window{scheduler};
  QtNotificationPort port{window};
  std::vector<RingingNoticeAction> actions;
};

TEST_F(NotificationService, ARingingAlarmsNoticeStaysNamesTheProgramAndOffersItsActions) {
  port.ShowRinging("Alarm 07:00", "Morgenpillen");
  ASSERT_TRUE(WaitForCalls(1));
  const StandInNotifications::Call& call = service.notified[0];
  EXPECT_EQ(call.app, QStringLiteral("Tempolaris"));
  EXPECT_EQ(call.replaces, 0u);
  EXPECT_EQ(call.icon, QStringLiteral(TEMPOLARIS_APP_ID));
  EXPECT_EQ(call.summary, QStringLiteral("Alarm 07:00"));
  EXPECT_EQ(call.body, QStringLiteral("Morgenpillen"));
  EXPECT_EQ(call.actions, kRingingActions);
  EXPECT_EQ(call.hints.value("resident").toBool(), true);
  EXPECT_EQ(call.hints.value("urgency").toInt(), 2);
  EXPECT_EQ(call.hints.value("desktop-entry").toString(), QStringLiteral(TEMPOLARIS_APP_ID));
  EXPECT_EQ(call.hints.value("category").toString(), QStringLiteral("x-tempolaris.alarm"));
  EXPECT_EQ(call.timeout, 0);
  EXPECT_TRUE(window.errors.empty());
}

TEST_F(NotificationService, OtherNoticesNameTheProgramTooAndOfferNoActions) {
  port.Notify("Alarm verpasst: Uhr verstellt", "07:00 Morgenpillen");
  ASSERT_TRUE(WaitForCalls(1));
  const StandInNotifications::Call& call = service.notified[0];
  EXPECT_EQ(call.icon, QStringLiteral(TEMPOLARIS_APP_ID));
  EXPECT_EQ(call.hints.value("desktop-entry").toString(), QStringLiteral(TEMPOLARIS_APP_ID));
  EXPECT_EQ(call.hints.value("category").toString(), QStringLiteral("x-tempolaris.notice"));
  EXPECT_TRUE(call.actions.isEmpty());
}

TEST_F(NotificationService, AlarmsRingingInARowReplaceOneNoticeWithdrawnAtTheEnd) {
  port.ShowRinging("Alarm 07:00", "Morgenpillen");
  ASSERT_TRUE(WaitForCalls(1));
  const uint first = LastId();
  ASSERT_TRUE(WaitForId());
  port.ShowRinging("Alarm 07:01", "Tee");
  ASSERT_TRUE(WaitForCalls(2));
  EXPECT_EQ(service.notified[1].replaces, first);
  ASSERT_TRUE(WaitForId());
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(2, 1));
  EXPECT_EQ(service.closed, std::vector<uint>{first});
}

TEST_F(NotificationService, ANoticeWithdrawnBeforeItsIdCameIsClosedWhenItComes) {
  port.ShowRinging("Alarm 07:00", "Morgenpillen");
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(1, 1));
  EXPECT_EQ(service.closed, std::vector<uint>{LastId()});
}

TEST_F(NotificationService, ItsActionsComeBackOnlyFromTheNoticeThatIsUp) {
  port.ShowRinging("Alarm 07:00", "Morgenpillen");
  ASSERT_TRUE(WaitForCalls(1));
  const uint id = LastId();
  ASSERT_TRUE(WaitForId());
  Click(id + 1, QStringLiteral("quittieren"));  // another program's notice
  Click(id, QStringLiteral("default"));
  Click(id, QStringLiteral("quittieren"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return actions.size() >= 2; }));
  EXPECT_EQ(actions, (std::vector<RingingNoticeAction>{RingingNoticeAction::ShowDevice,
                                                       RingingNoticeAction::Acknowledge}));
  port.WithdrawRinging();
  Click(id, QStringLiteral("quittieren"));  // a click that crossed the withdrawal
  QTest::qWait(100);
  EXPECT_EQ(actions.size(), 2u);
}

}  // namespace
}  // namespace tempolaris::platform

// A session bus of the test's own, read at the first use of the bus here.
int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QProcess daemon;
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
  if (!daemon.waitForStarted() || !daemon.waitForReadyRead()) {
    std::fprintf(stderr, "no dbus-daemon to run a session bus\n");
    return 1;
  }
  qputenv("DBUS_SESSION_BUS_ADDRESS", daemon.readLine().trimmed());
  const int status = RUN_ALL_TESTS();
  daemon.kill();
  daemon.waitForFinished();
  return status;
}
