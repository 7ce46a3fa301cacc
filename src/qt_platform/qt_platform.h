// The Qt side of the device's ports. Sound, settings, autostart and host come
// from elsewhere; who receives the timer ticks, instance messages and repaints
// is for the application to say.
#pragma once

#include "qt_platform/qt_clock_port.h"
#include "qt_platform/qt_instance_port.h"
#include "qt_platform/qt_notification_port.h"
#include "qt_platform/qt_timer_port.h"
#include "qt_platform/qt_window_port.h"

namespace tempolaris::platform {

struct QtPlatform {
  QtClockPort clock;
  QtTimerPort timers{clock};
  QtWindowPort window;
  QtInstancePort instance;
  QtNotificationPort notifications{window};
};

}  // namespace tempolaris::platform
