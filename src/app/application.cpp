#include "app/application.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QTimer>

#include "qt_platform/termination_signals.h"

namespace tempolaris::app {
namespace {

// The installed theme's icon, else the program's own copy of it, in each size
// the build rendered.
QIcon ProgramIcon() {
  QIcon own;
  for (QDirIterator sizes(QStringLiteral(":/icons")); sizes.hasNext();) {
    own.addFile(sizes.next());
  }
  return QIcon::fromTheme(QStringLiteral(TEMPOLARIS_APP_ID), own);
}

}  // namespace

void Application::Identify() {
  // Qt makes the window class of the application's name, which otherwise is
  // the executable's, whatever it is called; the desktop entry names this one.
  QCoreApplication::setApplicationName(QStringLiteral(TEMPOLARIS_WINDOW_CLASS));
  // On Wayland the app id, by which the desktop links the window to its entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(TEMPOLARIS_APP_ID));
}

Application::Application()
    : autostart_(DefaultConfigDir(host_), QCoreApplication::applicationFilePath().toStdString(),
                 AutostartEntry::kSystemAutostartDir),
      device_({qt_.timers, qt_.clock, sound_, settings_, autostart_, host_, qt_.instance,
               qt_.window, qt_.notifications, journal_}),
      window_(device_) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Tempolaris"));
  QApplication::setWindowIcon(ProgramIcon());
  Wire();
}

void Application::Wire() {
  qt_.timers.SetHandler([this](TimerId id, std::int64_t due_ms) { window_.OnTimer(id, due_ms); });
  // The user learns that a second start is not kept out, not only the log.
  qt_.instance.SetReporter(
      [this](const QString& problem) { qt_.window.ShowError(problem.toStdString()); });
  qt_.instance.SetMessageHandler([this](std::uint32_t first, std::uint32_t second) {
    window_.OnInstanceMessage(first, second);
  });
  qt_.notifications.SetRingingActionHandler(
      [this](RingingNoticeAction action) { window_.OnRingingNoticeAction(action); });
  qt_.window.Attach(&window_, [this] { window_.RepaintLcdNow(); });
  AddLazyForm(FormId::StartParams, start_params_window_, forms_.start_params);
  AddLazyForm(FormId::AlarmParams, alarm_params_window_, forms_.alarm_params);
  AddLazyForm(FormId::Help, help_window_, forms_.help);
  AddLazyForm(FormId::ProgramInfo, info_window_, forms_.info);
  AddLazyForm(FormId::AlarmTexts, alarm_text_window_, forms_.alarm_texts);
  AddLazyForm(FormId::AlarmOverview, overview_window_, forms_.overview);
  AddLazyForm(FormId::Journal, journal_window_, forms_.journal);

  // A signal and the end of the desktop session are the same request to the
  // device; whether and when the loop ends is its answer, through Quit().
  platform::OnTerminationSignal([this] { window_.OnTerminationRequested(); });
  platform::KeepRunningPastFileSizeLimit();
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window_,
                   [this] { window_.OnTerminationRequested(); });
}

template <typename Window, typename Form>
void Application::AddLazyForm(FormId id, std::unique_ptr<Window>& window, Form& form) {
  window_.AddForm([this, id, &window, &form] {
    if (window == nullptr && device_.FormVisible(id)) {
      window = std::make_unique<Window>(window_, device_, form);
    }
    if (window != nullptr) {
      window->Render();
    }
  });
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
  const int status = QApplication::exec();
  return status != 0 ? status : qt_.window.ExitStatus();
}

}  // namespace tempolaris::app
