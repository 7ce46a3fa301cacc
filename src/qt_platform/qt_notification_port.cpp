#include "qt_platform/qt_notification_port.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace tempolaris::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kAppName = QStringLiteral("Tempolaris");
// The desktop entry's id names the program's icon too.
const QString kDesktopEntry = QStringLiteral(TEMPOLARIS_APP_ID);
const QString kAlarmCategory = QStringLiteral("x-tempolaris.alarm");
const QString kNoticeCategory = QStringLiteral("x-tempolaris.notice");
const QString kDefaultAction = QStringLiteral("default");
const QString kAcknowledgeAction = QStringLiteral("quittieren");
const QString kAcknowledgeLabel = QStringLiteral("Quittieren");
const QString kShowLabel = QStringLiteral("Anzeigen");
constexpr uint kNewNotification = 0;
constexpr int kNeverExpires = 0;
constexpr uchar kUrgencyCritical = 2;
// A service that does not answer in this time counts as none.
constexpr int kReplyTimeoutMs = 5000;

// Resident and critical: the notice stays until the user dismisses it.
QDBusMessage NotifyCall(uint replaces, const std::string& summary, const std::string& body,
                        const QStringList& actions, const QString& category) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("resident"), true);
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
  hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
  hints.insert(QStringLiteral("category"), category);
  call << kAppName << replaces << kDesktopEntry << QString::fromStdString(summary)
       << QString::fromStdString(body) << actions << hints << kNeverExpires;
  return call;
}

}  // namespace

void NotificationSignals::ActionInvoked(uint id, const QString& action) {
  if (on_action) {
    on_action(id, action);
  }
}

void NotificationSignals::NotificationClosed(uint id, uint /*reason*/) {
  if (on_closed) {
    on_closed(id);
  }
}

QtNotificationPort::QtNotificationPort(WindowPort& fallback) : fallback_(fallback) {
  signals_.on_action = [this](uint id, const QString& action) { OnAction(id, action); };
  signals_.on_closed = [this](uint id) {
    if (id == ringing_id_) {
      ringing_id_ = 0;  // dismissed: the next alarm gets a notice of its own
    }
  };
}

void QtNotificationPort::Notify(const std::string& summary, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    ShowInWindow(summary, body);
    return;
  }
  const QDBusMessage call = NotifyCall(kNewNotification, summary, body, {}, kNoticeCategory);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs), &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                   [this, watcher, summary, body] {
                     if (watcher->isError()) {
                       ShowInWindow(summary, body);
                     }
                     watcher->deleteLater();
                   });
}

void QtNotificationPort::ShowRinging(const std::string& summary, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return;
  }
  if (!listening_) {
    bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), &signals_,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), &signals_,
                SLOT(NotificationClosed(uint, uint)));
    listening_ = true;
  }
  const unsigned generation = ++ringing_generation_;
  const QStringList actions{kDefaultAction, kShowLabel, kAcknowledgeAction, kAcknowledgeLabel};
  const QDBusMessage call = NotifyCall(ringing_id_, summary, body, actions, kAlarmCategory);
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs), &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                   [this, watcher, generation] {
                     const QDBusPendingReply<uint> reply = *watcher;
                     watcher->deleteLater();
                     if (reply.isError()) {
                       return;
                     }
                     if (generation == ringing_generation_) {
                       ringing_id_ = reply.value();
                     } else if (reply.value() != ringing_id_ && reply.value() != closed_id_) {
                       Close(reply.value());  // withdrawn or replaced before it came
                     }
                   });
}

void QtNotificationPort::WithdrawRinging() {
  ++ringing_generation_;
  if (ringing_id_ != 0) {
    Close(ringing_id_);
    ringing_id_ = 0;
  }
}

void QtNotificationPort::SetRingingActionHandler(std::function<void(RingingNoticeAction)> handler) {
  ringing_action_ = std::move(handler);
}

void QtNotificationPort::Close(uint id) {
  closed_id_ = id;
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                     QStringLiteral("CloseNotification"));
  call << id;
  bus.call(call, QDBus::NoBlock);
}

// Only the notice that is up speaks for the ringing alarm: a click on one
// already replaced or withdrawn does nothing.
void QtNotificationPort::OnAction(uint id, const QString& action) {
  if (id == 0 || id != ringing_id_ || !ringing_action_) {
    return;
  }
  if (action == kAcknowledgeAction) {
    ringing_action_(RingingNoticeAction::Acknowledge);
  } else if (action == kDefaultAction) {
    ringing_action_(RingingNoticeAction::ShowDevice);
  }
}

void QtNotificationPort::ShowInWindow(const std::string& summary, const std::string& body) {
  fallback_.ShowError(summary + "\n\n" + body);
}

}  // namespace tempolaris::platform
