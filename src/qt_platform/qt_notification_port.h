// Desktop notifications over the session bus (org.freedesktop.Notifications),
// kept until the user dismisses them; a message window where no service answers.
// The ringing alarm's notice carries the actions that acknowledge it and that
// bring the device forward.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "core/device/ports.h"

namespace tempolaris::platform {

// Receives the service's signals, which the bus delivers to slots only.
class NotificationSignals : public QObject {
  Q_OBJECT
 public:
  std::function<void(uint id, const QString& action)> on_action;
  std::function<void(uint id)> on_closed;

 public slots:
  void ActionInvoked(uint id, const QString& action);
  void NotificationClosed(uint id, uint reason);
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
  bool RingingNoticeUp() const { return ringing_id_ != 0; }

 private:
  void ShowInWindow(const std::string& summary, const std::string& body);
  void Close(uint id);
  void OnAction(uint id, const QString& action);

  WindowPort& fallback_;
  std::function<void(RingingNoticeAction)> ringing_action_;
  // The service's id of the ringing alarm's notice; 0 while none is up.
  uint ringing_id_ = 0;
  // The last id closed: a replacement's answer after it brings the same id.
  uint closed_id_ = 0;
  // Counts shows and withdrawals, so an answer that comes after a later one
  // is known as stale.
  unsigned ringing_generation_ = 0;
  bool listening_ = false;
  NotificationSignals signals_;
  // Owns the pending calls, so no answer arrives after the port is gone.
  QObject calls_;
};

}  // namespace tempolaris::platform
