// The window around the device: the short wait that keeps it alive, and
// sending it to the taskbar and back.
#include "core/device.h"

namespace tempolaris {

void Device::WaitMs(std::uint16_t ms) {
  DelayElapsed = false;
  DeviceTimer& delay = TimerOf(TimerId::Delay1);
  delay.SetInterval(ms);
  delay.Enable();
  // A nested wait restarts the one delay timer, so all waits end together.
  while (!DelayElapsed && !ports_.window.QuitRequested()) {
    ports_.window.WaitForNextEvent();
  }
  delay.Disable();
}

void Device::Panel_BackgrClick() {
  if (ExitPanelOpen) {
    face_.exitPanelVisible = false;
    ExitPanelOpen = false;
  }
  ports_.window.RepaintNow();
  for (const FormId form : {FormId::AlarmTexts, FormId::StartParams, FormId::Help,
                            FormId::AlarmOverview, FormId::AlarmParams}) {
    face_.formVisible[static_cast<int>(form)] = false;
  }
  SecondTickOn = Params.StartOpt4 != 0;
  TaskbarState = 2;
  ports_.window.MinimizeToTaskbar();
}

void Device::OnRestoredFromTaskbar() {
  if (TaskbarState == 2) {
    TaskbarState = 1;
  }
  ports_.window.BringToFront();
}

}  // namespace tempolaris
