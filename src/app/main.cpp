// Wiring only: the ports, the device, its window, and the event loop.
#include <QApplication>
#include <QTimer>

#include "core/device.h"
#include "persistence/autostart_entry.h"
#include "persistence/host_env.h"
#include "persistence/settings_file.h"
#include "sound/sdl_sound_player.h"
#include "ui/platform_choice.h"
#include "ui/qt_platform.h"
#include "ui/termination_signals.h"

int main(int argc, char* argv[]) {
  tempolaris::ui::PreferXWayland();
  QApplication app(argc, argv);
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tempolux"));

  tempolaris::SystemHost host;
  tempolaris::SettingsFile settings;
  tempolaris::AutostartEntry autostart(tempolaris::DefaultConfigDir(host),
                                       QCoreApplication::applicationFilePath().toStdString());
  tempolaris::SdlSoundPlayer sound;
  tempolaris::ui::QtPlatform qt;
  tempolaris::Device device(
      {qt.timers, qt.clock, sound, settings, autostart, host, qt.instance, qt.window});
  tempolaris::ui::DeviceWindow window(device);
  qt.ConnectTo(window);

  // A termination signal saves what the exit key saves, then ends anyway.
  tempolaris::ui::OnTerminationSignal([&] {
    device.SaveAndExit();
    QCoreApplication::quit();
  });

  device.FormCreate();
  window.Render();
  if (device.EndRequested()) {
    // Another copy runs and has been told; this one ends once its loop starts.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
  } else {
    window.show();
  }
  return app.exec();
}
