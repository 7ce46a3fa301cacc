/*
 * Routes timer, instance and window callbacks to one device window, captured by reference, so that
 * window must outlive the callbacks set here.
 */
#include "ui/qt_platform.h"

namespace tempolaris::ui {

void QtPlatform::ConnectTo(DeviceWindow& device_window) {
  timers.SetHandler([&device_window](TimerId id) { device_window.OnTimer(id); });
  instance.SetMessageHandler([&device_window](std::uint32_t first, std::uint32_t second) {
    device_window.OnInstanceMessage(first, second);
  });
  window.Attach(&device_window, [&device_window] { device_window.RepaintLcdNow(); });
}

}  // namespace tempolaris::ui
