// Desktop notifications over the session bus (org.freedesktop.Notifications),
// kept until the user dismisses them; a message window where no service answers.
#pragma once

#include <QObject>

#include "core/ports.h"

namespace tempolaris::platform {

class QtNotificationPort : public NotificationPort {
 public:
  explicit QtNotificationPort(WindowPort& fallback) : fallback_(fallback) {}
  QtNotificationPort(const QtNotificationPort&) = delete;
  QtNotificationPort& operator=(const QtNotificationPort&) = delete;

  // Returns at once; the fallback shows once the bus has answered with an error.
  void Notify(const std::string& summary, const std::string& body) override;

 private:
  void ShowInWindow(const std::string& summary, const std::string& body);

  WindowPort& fallback_;
  // Owns the pending calls, so no answer arrives after the port is gone.
  QObject calls_;
};

}  // namespace tempolaris::platform
