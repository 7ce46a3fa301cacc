// A window of the device beside its face. The device shows it, hides it with
// its other windows and hands it the ticks of its own timer; everything the
// window holds and shows is its own. It never draws the device's face.
#pragma once

namespace tempolaris {

class DeviceForm {
 public:
  virtual ~DeviceForm() = default;
  // The window has just become visible.
  virtual void FormShow() = 0;
  // The main window moved or repainted: the window takes its place beside it again.
  virtual void FormPaint() {}
  // The device hid the window together with its other windows (menu panel,
  // information window, taskbar), not a button of the window itself.
  virtual void HiddenByDevice() {}
  // The tick of the window's own one-second timer.
  virtual void Timer1Timer() {}
};

}  // namespace tempolaris
