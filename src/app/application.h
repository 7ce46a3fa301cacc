// The program as one object: the ports, the device, its window and the
// wiring between them. It takes no decision of the device's; it only says
// where each outside event goes.
#pragma once

#include <memory>

#include "core/device/device.h"
#include "core/windows/device_windows.h"
#include "persistence/autostart_entry.h"
#include "persistence/host_env.h"
#include "persistence/journal_file.h"
#include "persistence/settings_file.h"
#include "qt_platform/qt_platform.h"
#include "sound/sdl_sound_player.h"
#include "ui/face/device_window.h"
#include "ui/windows/alarm_overview_window.h"
#include "ui/windows/alarm_params_window.h"
#include "ui/windows/alarm_text_window.h"
#include "ui/windows/help_window.h"
#include "ui/windows/info_window.h"
#include "ui/windows/journal_window.h"
#include "ui/windows/start_params_window.h"

namespace tempolaris::app {

class Application {
 public:
  // The names the desktop knows the program by; before the QApplication, so
  // that its first window already carries them.
  static void Identify();
  // Needs the QApplication to exist already.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Starts the device and runs the event loop until the device ends it.
  int Run();

 private:
  void Wire();
  // Registers a window that is built when the device first shows it.
  template <typename Window, typename Form>
  void AddLazyForm(FormId id, std::unique_ptr<Window>& window, Form& form);

  SystemHost host_;
  SettingsFile settings_;
  JournalFile journal_;
  AutostartEntry autostart_;
  SdlSoundPlayer sound_;
  platform::QtPlatform qt_;
  Device device_;
  DeviceWindows forms_{device_};
  ui::DeviceWindow window_;
  // The other windows: children of window_, so declared after it. Each is
  // built at its first showing: most runs never open most of them.
  std::unique_ptr<ui::StartParamsWindow> start_params_window_;
  std::unique_ptr<ui::AlarmParamsWindow> alarm_params_window_;
  std::unique_ptr<ui::HelpWindow> help_window_;
  std::unique_ptr<ui::InfoWindow> info_window_;
  std::unique_ptr<ui::AlarmTextWindow> alarm_text_window_;
  std::unique_ptr<ui::AlarmOverviewWindow> overview_window_;
  std::unique_ptr<ui::JournalWindow> journal_window_;
};

}  // namespace tempolaris::app
