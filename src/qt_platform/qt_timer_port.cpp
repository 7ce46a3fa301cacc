#include "qt_platform/qt_timer_port.h"

namespace tempolaris::platform {

QtTimerPort::QtTimerPort() {
  for (int i = 0; i < kTimerCount; ++i) {
    QTimer& timer = timers_[i];
    // Coarse timers may fire up to 5 % early; the device counts on its intervals.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(false);
    const auto id = static_cast<TimerId>(i);
    QObject::connect(&timer, &QTimer::timeout, [this, id] {
      if (handler_) {
        handler_(id);
      }
    });
  }
}

void QtTimerPort::Start(TimerId id, int interval_ms) {
  TimerOf(id).start(interval_ms);
}

void QtTimerPort::Stop(TimerId id) {
  TimerOf(id).stop();
}

}  // namespace tempolaris::platform
