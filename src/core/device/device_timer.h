// A timer of the device as its handlers see it: enabling an enabled timer
// does not restart its interval; disabling and enabling again does.
#pragma once

#include "core/device/ports.h"

namespace tempolaris {

class DeviceTimer {
 public:
  DeviceTimer() = default;
  void Bind(TimerPort* port, TimerId id, int interval_ms) {
    port_ = port;
    id_ = id;
    interval_ms_ = interval_ms;
  }

  void Enable() {
    if (!enabled_) {
      enabled_ = true;
      port_->Start(id_, interval_ms_);
    }
  }
  void Disable() {
    if (enabled_) {
      enabled_ = false;
      port_->Stop(id_);
    }
  }
  // A running timer restarts with the new interval, as the window layer's timers do.
  void SetInterval(int interval_ms) {
    interval_ms_ = interval_ms;
    if (enabled_) {
      port_->Stop(id_);
      port_->Start(id_, interval_ms_);
    }
  }
  bool Enabled() const { return enabled_; }
  int IntervalMs() const { return interval_ms_; }

 private:
  TimerPort* port_ = nullptr;
  TimerId id_ = TimerId::Timer1;
  int interval_ms_ = 0;
  bool enabled_ = false;
};

}  // namespace tempolaris
