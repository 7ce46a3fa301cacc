// The device's timers as Qt timers: one precise, repeating QTimer per
// TimerId. It only fires; what a tick does is the handler's business.
#pragma once

#include <QTimer>
#include <array>
#include <functional>

#include "core/ports.h"

namespace tempolaris::platform {

class QtTimerPort : public TimerPort {
 public:
  using Handler = std::function<void(TimerId)>;

  QtTimerPort();
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  void Start(TimerId id, int interval_ms) override;
  void Stop(TimerId id) override;

  bool IsActive(TimerId id) const { return TimerOf(id).isActive(); }
  int IntervalMs(TimerId id) const { return TimerOf(id).interval(); }

 private:
  QTimer& TimerOf(TimerId id) { return timers_[static_cast<int>(id)]; }
  const QTimer& TimerOf(TimerId id) const { return timers_[static_cast<int>(id)]; }

  std::array<QTimer, kTimerCount> timers_;
  Handler handler_;
};

}  // namespace tempolaris::platform
