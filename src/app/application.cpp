#include "app/application.h"

#include <QApplication>
#include <QTimer>

#include "qt_platform/termination_signals.h"

namespace tempolaris::app {

Application::Application()
    : autostart_(DefaultConfigDir(host_), QCoreApplication::applicationFilePath().toStdString(),
                 AutostartEntry::kSystemAutostartDir),
      device_(
          {qt_.timers, qt_.clock, sound_, settings_, autostart_, host_, qt_.instance, qt_.window}),
      window_(device_) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tempolaris"));
  Wire();
}

void Application::Wire() {
  qt_.timers.SetHandler([this](TimerId id) { window_.OnTimer(id); });
  qt_.instance.SetMessageHandler([this](std::uint32_t first, std::uint32_t second) {
    window_.OnInstanceMessage(first, second);
  });
  qt_.window.Attach(&window_, [this] { window_.RepaintLcdNow(); });
  window_.AddForm(FormId::StartParams, [this] { start_params_window_.Render(); });
  window_.AddForm(FormId::AlarmParams, [this] { alarm_params_window_.Render(); });
  window_.AddForm(FormId::Help, [this] { help_window_.Render(); });
  window_.AddForm(FormId::ProgramInfo, [this] { info_window_.Render(); });
  window_.AddForm(FormId::AlarmTexts, [this] { alarm_text_window_.Render(); });
  window_.AddForm(FormId::AlarmOverview, [this] { overview_window_.Render(); });

  // A signal and the end of the desktop session are the same request to the
  // device; whether and when the loop ends is its answer, through Quit().
  platform::OnTerminationSignal([this] { window_.OnTerminationRequested(); });
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window_,
                   [this] { window_.OnTerminationRequested(); });
}

int Application::Run() {
  device_.FormCreate();
  window_.Render();
  if (device_.EndRequested()) {
    // Another copy runs and has been told; this one ends once its loop starts.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  } else {
    window_.show();
  }
  return QApplication::exec();
}

}  // namespace tempolaris::app
