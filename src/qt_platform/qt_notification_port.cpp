#include "qt_platform/qt_notification_port.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

namespace tempolaris::platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kAppName = QStringLiteral("Tempolaris");
constexpr uint kNewNotification = 0;
constexpr int kNeverExpires = 0;
constexpr uchar kUrgencyCritical = 2;
// A service that does not answer in this time counts as none.
constexpr int kReplyTimeoutMs = 5000;

}  // namespace

void QtNotificationPort::Notify(const std::string& summary, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    ShowInWindow(summary, body);
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  // Resident and critical: the notice stays until the user dismisses it.
  QVariantMap hints;
  hints.insert(QStringLiteral("resident"), true);
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical));
  call << kAppName << kNewNotification << QString() << QString::fromStdString(summary)
       << QString::fromStdString(body) << QStringList() << hints << kNeverExpires;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyTimeoutMs), &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                   [this, watcher, summary, body] {
                     if (watcher->isError()) {
                       ShowInWindow(summary, body);
                     }
                     watcher->deleteLater();
                   });
}

void QtNotificationPort::ShowInWindow(const std::string& summary, const std::string& body) {
  fallback_.ShowError(summary + "\n\n" + body);
}

}  // namespace tempolaris::platform
