// The Qt notification port against a stand-in notification service on a
// session bus of the test's own: what Notify carries, one notice for alarms
// ringing in a row, the actions that come back, each withdrawal, a service
// started anew, and bodies read as markup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <optional>
#include <utility>

#include "fake/virtual_platform.h"
#include "notification_service_test.h"
#include "qt_platform/qt_notification_port.h"

namespace tempolaris::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kServiceConnection = QStringLiteral("stand-in service");
const QString kRestartedConnection = QStringLiteral("stand-in service, started anew");
const QStringList kRingingActions{QStringLiteral("default"), QStringLiteral("Anzeigen"),
                                  QStringLiteral("quittieren"), QStringLiteral("Quittieren")};
const QStringList kMarkupCapabilities{QStringLiteral("actions"), QStringLiteral("body"),
                                      QStringLiteral("body-markup")};

// Owns the service's name on a connection of its own, as a process does.
bool Register(StandInNotifications& service, const QString& connection) {
  QDBusConnection bus = QDBusConnection::connectToBus(
      QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), connection);
  return bus.isConnected() &&
         bus.registerObject(kPath, &service, QDBusConnection::ExportAllSlots) &&
         bus.registerService(kService);
}

void Release(const QString& connection) {
  QDBusConnection bus(connection);
  if (!bus.isConnected()) {
    return;  // never opened
  }
  bus.unregisterService(kService);
  bus.unregisterObject(kPath);
}

class NotificationService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Register(service, kServiceConnection));
    port.SetRingingActionHandler([this](RingingNoticeAction a) { actions.push_back(a); });
  }
  void TearDown() override {
    Release(kServiceConnection);
    Release(kRestartedConnection);
  }

  // The service's signal, as a click on the notice sends it.
  static void Click(uint id, const QString& action,
                    const QString& connection = kServiceConnection) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, "ActionInvoked");
    signal << id << action;
    QDBusConnection(connection).send(signal);
  }
  static bool WaitForCalls(const StandInNotifications& s, std::size_t notifies,
                           std::size_t closes = 0) {
    return QTest::qWaitFor(
        [&] { return s.notified.size() >= notifies && s.closed.size() >= closes; });
  }
  bool WaitForCalls(std::size_t notifies, std::size_t closes = 0) {
    return WaitForCalls(service, notifies, closes);
  }
  uint LastId() const { return service.notified.back().id; }
  // The port knows a notice's id only once the service's answer has come.
  bool WaitForId() {
    return QTest::qWaitFor([&] { return port.RingingNoticeUp(); });
  }
  // The ringing notice up, with the id the service gave it.
  uint Ring(const std::string& summary = "Alarm 07:00", const std::string& body = "Morgenpillen") {
    const std::size_t before = service.notified.size();
    port.ShowRinging(summary, body);
    EXPECT_TRUE(WaitForCalls(before + 1));
    EXPECT_TRUE(WaitForId());
    return LastId();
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
  EXPECT_TRUE(window.reports.empty());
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

// A service that keeps a closed notice on the screen lets one that expires
// go: the withdrawal replaces the notice by such a one before it closes it.
TEST_F(NotificationService, AlarmsRingingInARowReplaceOneNoticeWithdrawnAtTheEnd) {
  const uint first = Ring();
  const uint second = Ring("Alarm 07:01", "Tee");
  EXPECT_EQ(second, first);
  EXPECT_EQ(service.notified[1].replaces, first);
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(3, 1));
  const StandInNotifications::Call& last = service.notified[2];
  EXPECT_EQ(last.replaces, first);
  EXPECT_EQ(last.timeout, 500);
  EXPECT_EQ(last.hints.value("urgency").toInt(), 1);
  EXPECT_FALSE(last.hints.value("resident").toBool());
  EXPECT_TRUE(last.actions.isEmpty());
  EXPECT_EQ(service.order.back(), (std::pair{QStringLiteral("CloseNotification"), first}));
  EXPECT_EQ(service.order[service.order.size() - 2], (std::pair{QStringLiteral("Notify"), first}));
  EXPECT_FALSE(port.RingingNoticeUp());
}

TEST_F(NotificationService, ANoticeWithdrawnBeforeItsIdCameIsClosedWhenItComes) {
  port.ShowRinging("Alarm 07:00", "Morgenpillen");
  ASSERT_TRUE(WaitForCalls(1));
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(2, 1));
  EXPECT_EQ(service.closed, std::vector<uint>{service.notified[0].id});
}

// A withdrawal that crossed the service's own close must not put a new
// notice up in its place.
TEST_F(NotificationService, ANoticeTheServiceLetGoIsNotBroughtBackByItsWithdrawal) {
  const uint id = Ring();
  service.Forget(id);
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(2, 2));
  const uint replacement = service.notified[1].id;
  ASSERT_NE(replacement, id);
  EXPECT_EQ(service.closed, (std::vector<uint>{id, replacement}));
}

TEST_F(NotificationService, ItsActionsComeBackOnlyFromTheNoticeThatIsUp) {
  const uint id = Ring();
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

// Some services close a resident notice after its action, as the click's
// handler there does, before they read the next call.
TEST_F(NotificationService, ANoticeTheServiceClosedAfterItsActionIsNotPutUpAgain) {
  port.SetRingingActionHandler([this](RingingNoticeAction a) {
    actions.push_back(a);
    port.WithdrawRinging();  // as the device does on acknowledging
  });
  const uint id = Ring();
  service.Forget(id);
  Click(id, QStringLiteral("quittieren"));
  QDBusMessage closed = QDBusMessage::createSignal(kPath, kService, "NotificationClosed");
  closed << id << 2u;
  QDBusConnection(kServiceConnection).send(closed);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !actions.empty(); }));
  QTest::qWait(100);
  EXPECT_EQ(service.notified.size(), 1u) << "no replacement for a closed notice";
  EXPECT_TRUE(service.closed.empty());
}

// A service started anew while the alarm rings never saw its notice: it gets
// it again, and only the ids it gave count.
TEST_F(NotificationService, AServiceStartedAnewGetsTheRingingNoticeAndOnlyItsOwnIdsCount) {
  const uint old_id = Ring();
  Release(kServiceConnection);
  StandInNotifications restarted({QStringLiteral("actions")}, 100);
  ASSERT_TRUE(Register(restarted, kRestartedConnection));
  ASSERT_TRUE(WaitForCalls(restarted, 1));
  const StandInNotifications::Call again = restarted.notified[0];
  EXPECT_EQ(again.replaces, 0u);
  EXPECT_EQ((std::pair{again.summary, again.body}),
            (std::pair{QStringLiteral("Alarm 07:00"), QStringLiteral("Morgenpillen")}));
  EXPECT_EQ(again.actions, kRingingActions);
  ASSERT_TRUE(WaitForId());

  Click(old_id, QStringLiteral("quittieren"), kRestartedConnection);  // never its id
  Click(old_id, QStringLiteral("quittieren"), kServiceConnection);    // no longer the owner
  Click(again.id, QStringLiteral("quittieren"), kServiceConnection);  // nor of the new id
  QTest::qWait(100);
  EXPECT_TRUE(actions.empty());
  Click(again.id, QStringLiteral("quittieren"), kRestartedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !actions.empty(); }));
  EXPECT_EQ(actions, std::vector<RingingNoticeAction>{RingingNoticeAction::Acknowledge});

  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(restarted, 2, 1));
  EXPECT_EQ(restarted.closed, std::vector<uint>{again.id});
  EXPECT_TRUE(service.closed.empty()) << "the old owner's ids mean nothing now";
}

TEST_F(NotificationService, AServiceStartedAnewAfterTheAlarmGetsNothing) {
  Ring();
  port.WithdrawRinging();
  ASSERT_TRUE(WaitForCalls(2, 1));
  Release(kServiceConnection);
  StandInNotifications restarted;
  ASSERT_TRUE(Register(restarted, kRestartedConnection));
  QTest::qWait(200);
  EXPECT_TRUE(restarted.notified.empty());
}

// Alarm texts are the user's own: where the body is read as markup, what
// they typed is shown as typed.
TEST(NotificationMarkup, TheBodyIsEscapedOnlyWhereTheServiceReadsMarkup) {
  struct Case {
    QStringList capabilities;
    QString body;
  };
  const Case cases[] = {
      {kMarkupCapabilities, QStringLiteral("&lt;b&gt;Öl&lt;/b&gt; &amp; Ei")},
      {{QStringLiteral("actions"), QStringLiteral("body")}, QStringLiteral("<b>Öl</b> & Ei")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capabilities.join(' ').toStdString());
    StandInNotifications service(c.capabilities);
    ASSERT_TRUE(Register(service, kServiceConnection));
    testing::VirtualScheduler scheduler;
    testing::RecordingWindow window{scheduler};
    QtNotificationPort port{window};
    port.ShowRinging("Alarm 07:00 <i>", "<b>Öl</b> & Ei");
    port.Notify("Alarm verpasst: Uhr verstellt", "07:00 <b>Öl</b> & Ei");
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() >= 2; }));
    for (const StandInNotifications::Call& call : service.notified) {
      const bool ringing = !call.actions.isEmpty();
      EXPECT_EQ(call.body, ringing ? c.body : QStringLiteral("07:00 ") + c.body);
      EXPECT_EQ(call.summary, ringing ? QStringLiteral("Alarm 07:00 <i>")
                                      : QStringLiteral("Alarm verpasst: Uhr verstellt"));
    }
    port.WithdrawRinging();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.closed.size() >= 1; }));
    Release(kServiceConnection);
  }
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
