// Desktop notifications over the session bus (org.freedesktop.Notifications),
// kept until the user dismisses them; a report window where no service answers.
// The ringing alarm's notice carries the actions that acknowledge it and that
// bring the device forward.
#pragma once

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <functional>

#include "core/device/ports.h"

namespace tempolaris::platform {

// Receives the service's signals, which the bus delivers to slots only; the
// message tells which owner of the service sent them.
class NotificationSignals : public QObject {
  Q_OBJECT
 public:
  std::function<void(const QString& sender, uint id, const QString& action)> on_action;
  std::function<void(const QString& sender, uint id)> on_closed;
  std::function<void(const QString& new_owner)> on_owner_changed;

 public slots:
  void ActionInvoked(uint id, const QString& action, const QDBusMessage& message);
  void NotificationClosed(uint id, uint reason, const QDBusMessage& message);
  void OwnerChanged(const QString& service, const QString& old_owner, const QString& new_owner);
};

class QtNotificationPort : public NotificationPort {
 public:
  explicit QtNotificationPort(WindowPort& fallback);
  QtNotificationPort(const QtNotificationPort&) = delete;
  QtNotificationPort& operator=(const QtNotificationPort&) = delete;

  // Returns at once; the fallback shows once the bus has answered with an error.
  void Notify(const std::string& summary, const std::string& body) override;
  void ShowRinging(const std::string& summary, const std::string& body) override;
  void WithdrawRinging() override;
  // Where the actions chosen in the ringing alarm's notice go.
  void SetRingingActionHandler(std::function<void(RingingNoticeAction)> handler);
  // True once the service has given the ringing alarm's notice its id.
  bool RingingNoticeUp() const { return ringing_.id != 0; }

 private:
  // What one owner of the service was sent for the ringing alarm.
  struct Posted {
    uint id = 0;
    QString owner;  // the unique bus name that gave the id
    QString summary;
    QString body;  // as sent: escaped where the owner reads markup
  };

  void Listen();
  // Asks the service for its capabilities and hands them, and the owner that
  // answered, to send; both calls go to that one owner.
  void WithCapabilities(std::function<void(const QString& owner, bool markup)> send,
                        std::function<void()> on_error);
  void PostRinging();
  void Withdraw(const Posted& posted);
  void Close(uint id, const QString& owner);
  void OnAction(const QString& sender, uint id, const QString& action);
  void AcknowledgeAfterService(const QString& owner);
  void OnClosed(const QString& sender, uint id);
  void OnOwnerChanged(const QString& new_owner);
  void ShowInWindow(const std::string& summary, const std::string& body);

  WindowPort& fallback_;
  std::function<void(RingingNoticeAction)> ringing_action_;
  // The ringing alarm's notice as the device last asked for it; wanted from
  // ShowRinging until it is withdrawn or the user closes it, so that a service
  // that starts anew meanwhile gets it again.
  std::string ringing_summary_;
  std::string ringing_body_;
  bool ringing_wanted_ = false;
  // The notice that is up: id 0 while none is.
  Posted ringing_;
  // The last notice withdrawn: a replacement's answer after it brings its id.
  uint closed_id_ = 0;
  QString closed_owner_;
  // Counts posts and withdrawals, so an answer that comes after a later one
  // is known as stale.
  unsigned ringing_generation_ = 0;
  bool listening_ = false;
  NotificationSignals signals_;
  QDBusServiceWatcher owner_watch_;
  // Owns the pending calls, so no answer arrives after the port is gone.
  QObject calls_;
};

}  // namespace tempolaris::platform
