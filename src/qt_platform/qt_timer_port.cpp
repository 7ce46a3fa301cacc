#include "qt_platform/qt_timer_port.h"

#include <algorithm>
#include <utility>

namespace tempolaris::platform {

QtTimerPort::QtTimerPort(ClockPort& clock) : clock_(clock) {
  for (int i = 0; i < kTimerCount; ++i) {
    QTimer& timer = slots_[i].timer;
    // Coarse timers may fire up to 5 % early; the device counts on its intervals.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    const auto id = static_cast<TimerId>(i);
    QObject::connect(&timer, &QTimer::timeout, [this, id] { Fire(id); });
  }
}

void QtTimerPort::Start(TimerId id, int interval_ms) {
  Slot& slot = SlotOf(id);
  slot.interval_ms = std::max(interval_ms, 1);
  const std::int64_t now = clock_.ElapsedMs();
  const bool on_beat = handling_due_ms_ && *handling_due_ms_ + slot.interval_ms > now;
  slot.due_ms = (on_beat ? *handling_due_ms_ : now) + slot.interval_ms;
  Arm(slot, now);
}

void QtTimerPort::Stop(TimerId id) {
  SlotOf(id).timer.stop();
}

void QtTimerPort::Fire(TimerId id) {
  Slot& slot = SlotOf(id);
  const std::int64_t now = clock_.ElapsedMs();
  const std::int64_t due = slot.due_ms;
  // Like a repeating timer, one that fired late drops the ticks it missed
  // and keeps its phase.
  slot.due_ms = due + slot.interval_ms;
  if (slot.due_ms <= now) {
    slot.due_ms += ((now - slot.due_ms) / slot.interval_ms + 1) * slot.interval_ms;
  }
  Arm(slot, now);
  if (handler_) {
    const std::optional<std::int64_t> outer = std::exchange(handling_due_ms_, due);
    handler_(id, due);
    handling_due_ms_ = outer;
  }
}

void QtTimerPort::Arm(Slot& slot, std::int64_t now_ms) {
  slot.timer.start(static_cast<int>(std::max<std::int64_t>(slot.due_ms - now_ms, 0)));
}

}  // namespace tempolaris::platform
