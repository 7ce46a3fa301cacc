// The Qt side of the device's ports, and their connection to the window
// once both exist. Sound, settings, autostart and host come from elsewhere.
#pragma once

#include "ui/device_window.h"
#include "ui/qt_clock_port.h"
#include "ui/qt_instance_port.h"
#include "ui/qt_timer_port.h"
#include "ui/qt_window_port.h"

namespace tempolaris::ui {

struct QtPlatform {
  QtTimerPort timers;
  QtClockPort clock;
  QtWindowPort window;
  QtInstancePort instance;

  // Timer ticks, instance messages and repaints go to the window from now on.
  void ConnectTo(DeviceWindow& device_window);
};

}  // namespace tempolaris::ui
