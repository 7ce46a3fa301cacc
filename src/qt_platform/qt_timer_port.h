// The device's timers as Qt timers: one precise single-shot QTimer per
// TimerId, re-armed for each tick from a schedule kept on the elapsed clock,
// so a late handler shifts neither the next tick nor the instant the handler
// is given. It only fires; what a tick does is the handler's business.
#pragma once

#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/device/ports.h"

namespace tempolaris::platform {

class QtTimerPort : public TimerPort {
 public:
  // due_ms: the instant on the clock's elapsed time the tick was due at.
  using Handler = std::function<void(TimerId, std::int64_t due_ms)>;

  explicit QtTimerPort(ClockPort& clock);
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  // Started from a handler, the interval counts from that handler's due
  // instant, so a timer restarted in its own handler keeps its beat; unless
  // the handler ran a whole interval late, then from now.
  void Start(TimerId id, int interval_ms) override;
  void Stop(TimerId id) override;

  bool IsActive(TimerId id) const { return SlotOf(id).timer.isActive(); }
  int IntervalMs(TimerId id) const { return SlotOf(id).interval_ms; }

 private:
  struct Slot {
    QTimer timer;
    int interval_ms = 0;
    std::int64_t due_ms = 0;
  };

  void Fire(TimerId id);
  static void Arm(Slot& slot, std::int64_t now_ms);
  Slot& SlotOf(TimerId id) { return slots_[static_cast<int>(id)]; }
  const Slot& SlotOf(TimerId id) const { return slots_[static_cast<int>(id)]; }

  ClockPort& clock_;
  std::array<Slot, kTimerCount> slots_;
  Handler handler_;
  // The due instant of the tick whose handler runs now.
  std::optional<std::int64_t> handling_due_ms_;
};

}  // namespace tempolaris::platform
