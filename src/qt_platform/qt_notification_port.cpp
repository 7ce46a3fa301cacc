#include "qt_platform/qt_notification_port.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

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
const QString kBodyMarkup = QStringLiteral("body-markup");
constexpr uint kNewNotification = 0;
constexpr int kNeverExpires = 0;
// A withdrawn notice's last form: gone by itself soon, where the service
// keeps a closed notice on the screen.
constexpr int kWithdrawnExpiryMs = 500;
constexpr uchar kUrgencyNormal = 1;
constexpr uchar kUrgencyCritical = 2;
// A service that does not answer in this time counts as none.
constexpr int kReplyTimeoutMs = 5000;

struct Message {
  QString summary;
  QString body;
  QStringList actions;
  QString category;
};

QVariantMap Hints(const QString& category, bool stays) {
  QVariantMap hints;
  if (stays) {
    hints.insert(QStringLiteral("resident"), true);
  }
  hints.insert(QStringLiteral("urgency"),
               QVariant::fromValue(stays ? kUrgencyCritical : kUrgencyNormal));
  hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
  hints.insert(QStringLiteral("category"), category);
  return hints;
}

// Resident and critical: the notice stays until the user dismisses it.
QDBusMessage NotifyCall(const QString& owner, uint replaces, const Message& m, bool stays = true) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(owner, kPath, kService, QStringLiteral("Notify"));
  call << kAppName << replaces << kDesktopEntry << m.summary << m.body << m.actions
       << Hints(m.category, stays) << (stays ? kNeverExpires : kWithdrawnExpiryMs);
  return call;
}

// Where the service reads the body as markup, an alarm text's own "<b>" or
// "&" is shown as typed; elsewhere the text goes as it is.
QString BodyFor(const std::string& utf8, bool markup) {
  QString body = QString::fromStdString(utf8);
  if (markup) {
    body.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  }
  return body;
}

}  // namespace

void NotificationSignals::ActionInvoked(uint id, const QString& action,
                                        const QDBusMessage& message) {
  if (on_action) {
    on_action(message.service(), id, action);
  }
}

void NotificationSignals::NotificationClosed(uint id, uint /*reason*/,
                                             const QDBusMessage& message) {
  if (on_closed) {
    on_closed(message.service(), id);
  }
}

void NotificationSignals::OwnerChanged(const QString& /*service*/, const QString& /*old_owner*/,
                                       const QString& new_owner) {
  if (on_owner_changed) {
    on_owner_changed(new_owner);
  }
}

QtNotificationPort::QtNotificationPort(WindowPort& fallback) : fallback_(fallback) {
  signals_.on_action = [this](const QString& sender, uint id, const QString& action) {
    OnAction(sender, id, action);
  };
  signals_.on_closed = [this](const QString& sender, uint id) { OnClosed(sender, id); };
  signals_.on_owner_changed = [this](const QString& owner) { OnOwnerChanged(owner); };
}

void QtNotificationPort::Notify(const std::string& summary, const std::string& body) {
  if (!QDBusConnection::sessionBus().isConnected()) {
    ShowInWindow(summary, body);
    return;
  }
  WithCapabilities(
      [this, summary, body](const QString& owner, bool markup) {
        const Message message{
            QString::fromStdString(summary), BodyFor(body, markup), {}, kNoticeCategory};
        auto* watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(NotifyCall(owner, kNewNotification, message),
                                                    kReplyTimeoutMs),
            &calls_);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                         [this, watcher, summary, body] {
                           if (watcher->isError()) {
                             ShowInWindow(summary, body);
                           }
                           watcher->deleteLater();
                         });
      },
      [this, summary, body] { ShowInWindow(summary, body); });
}

void QtNotificationPort::WithCapabilities(
    std::function<void(const QString& owner, bool markup)> send, std::function<void()> on_error) {
  const QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities"));
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(call, kReplyTimeoutMs), &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                   [watcher, send = std::move(send), on_error = std::move(on_error)] {
                     watcher->deleteLater();
                     const QDBusPendingReply<QStringList> reply = *watcher;
                     if (reply.isError()) {
                       on_error();
                       return;
                     }
                     send(reply.reply().service(), reply.value().contains(kBodyMarkup));
                   });
}

void QtNotificationPort::ShowRinging(const std::string& summary, const std::string& body) {
  if (!QDBusConnection::sessionBus().isConnected()) {
    return;
  }
  Listen();
  ringing_summary_ = summary;
  ringing_body_ = body;
  ringing_wanted_ = true;
  PostRinging();
}

// Signals from any sender: which one speaks for the notice is decided here,
// by the owner that gave its id.
void QtNotificationPort::Listen() {
  if (listening_) {
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.connect(QString(), kPath, kService, QStringLiteral("ActionInvoked"), &signals_,
              SLOT(ActionInvoked(uint, QString, QDBusMessage)));
  bus.connect(QString(), kPath, kService, QStringLiteral("NotificationClosed"), &signals_,
              SLOT(NotificationClosed(uint, uint, QDBusMessage)));
  owner_watch_.setConnection(bus);
  owner_watch_.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
  owner_watch_.addWatchedService(kService);
  QObject::connect(&owner_watch_, &QDBusServiceWatcher::serviceOwnerChanged, &signals_,
                   &NotificationSignals::OwnerChanged);
  listening_ = true;
}

void QtNotificationPort::PostRinging() {
  const unsigned generation = ++ringing_generation_;
  WithCapabilities(
      [this, generation](const QString& owner, bool markup) {
        if (generation != ringing_generation_) {
          return;  // withdrawn, or posted anew, before the service answered
        }
        Posted posted{0, owner, QString::fromStdString(ringing_summary_),
                      BodyFor(ringing_body_, markup)};
        // Alarms ringing in a row share one notice, as long as its owner lasts.
        const uint replaces = ringing_.owner == owner ? ringing_.id : kNewNotification;
        const Message message{
            posted.summary, posted.body,
            QStringList{kDefaultAction, kShowLabel, kAcknowledgeAction, kAcknowledgeLabel},
            kAlarmCategory};
        auto* watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(
                                            NotifyCall(owner, replaces, message), kReplyTimeoutMs),
                                        &calls_);
        QObject::connect(
            watcher, &QDBusPendingCallWatcher::finished, &calls_,
            [this, watcher, generation, posted]() mutable {
              const QDBusPendingReply<uint> reply = *watcher;
              watcher->deleteLater();
              if (reply.isError()) {
                return;
              }
              posted.id = reply.value();
              const bool up = posted.id == ringing_.id && posted.owner == ringing_.owner;
              const bool gone = posted.id == closed_id_ && posted.owner == closed_owner_;
              if (generation == ringing_generation_) {
                ringing_ = posted;
              } else if (!up && !gone) {
                Withdraw(posted);  // withdrawn or replaced before it came
              }
            });
      },
      [] {});
}

void QtNotificationPort::WithdrawRinging() {
  ++ringing_generation_;
  ringing_wanted_ = false;
  if (ringing_.id != 0) {
    Withdraw(ringing_);
    ringing_ = {};
  }
}

// Some services answer a close as done and keep a resident notice on the
// screen all the same; a notice that ends by itself goes there too. So the
// notice is first replaced by one that expires at once, then closed.
void QtNotificationPort::Withdraw(const Posted& posted) {
  closed_id_ = posted.id;
  closed_owner_ = posted.owner;
  const Message last{posted.summary, posted.body, {}, kAlarmCategory};
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(
          NotifyCall(posted.owner, posted.id, last, /*stays=*/false), kReplyTimeoutMs),
      &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_, [this, watcher, posted] {
    const QDBusPendingReply<uint> reply = *watcher;
    watcher->deleteLater();
    // The service had let the notice go already: the
    // replacement is a new one of its own.
    if (!reply.isError() && reply.value() != posted.id) {
      Close(reply.value(), posted.owner);
    }
  });
  Close(posted.id, posted.owner);
}

void QtNotificationPort::SetRingingActionHandler(std::function<void(RingingNoticeAction)> handler) {
  ringing_action_ = std::move(handler);
}

// To the owner that gave the id: another owner's notice of that id is not ours.
void QtNotificationPort::Close(uint id, const QString& owner) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(owner, kPath, kService, QStringLiteral("CloseNotification"));
  call << id;
  QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

// Only the notice that is up speaks for the ringing alarm, and only from the
// owner that put it up: a click on one already replaced or withdrawn, or a
// service that started anew and never issued it, does nothing.
void QtNotificationPort::OnAction(const QString& sender, uint id, const QString& action) {
  if (id == 0 || id != ringing_.id || sender != ringing_.owner || !ringing_action_) {
    return;
  }
  if (action == kAcknowledgeAction) {
    AcknowledgeAfterService(sender);
  } else if (action == kDefaultAction) {
    ringing_action_(RingingNoticeAction::ShowDevice);
  }
}

// Some services close even a resident notice after its action, others keep
// it. The service answers a call only after it has done with the click, so
// its close, if any, is known before the acknowledgement withdraws the
// notice: a replacement then never brings a closed notice back.
void QtNotificationPort::AcknowledgeAfterService(const QString& owner) {
  const unsigned generation = ringing_generation_;
  const QDBusMessage call = QDBusMessage::createMethodCall(owner, kPath, kService,
                                                           QStringLiteral("GetServerInformation"));
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(call, kReplyTimeoutMs), &calls_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &calls_,
                   [this, watcher, generation] {
                     watcher->deleteLater();
                     // Not meant for an alarm whose notice came since.
                     if (generation == ringing_generation_ && ringing_action_) {
                       ringing_action_(RingingNoticeAction::Acknowledge);
                     }
                   });
}

// Closed by the user: the alarm rings on, and the next one gets a notice of
// its own.
void QtNotificationPort::OnClosed(const QString& sender, uint id) {
  if (id != 0 && id == ringing_.id && sender == ringing_.owner) {
    ringing_ = {};
    ringing_wanted_ = false;
  }
}

// A service that ends takes its notices along; one that starts anew while the
// alarm rings gets the notice again, or the user has nothing to click.
void QtNotificationPort::OnOwnerChanged(const QString& new_owner) {
  if (new_owner == ringing_.owner) {
    return;
  }
  ringing_ = {};
  if (!new_owner.isEmpty() && ringing_wanted_) {
    PostRinging();
  }
}

void QtNotificationPort::ShowInWindow(const std::string& summary, const std::string& body) {
  fallback_.ShowReport(summary + "\n\n" + body);
}

}  // namespace tempolaris::platform
