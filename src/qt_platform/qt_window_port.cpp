#include "qt_platform/qt_window_port.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaMethod>
#include <QWindow>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace tempolaris::platform {

namespace {
constexpr const char* kErrorTitle = "Tempolaris";
constexpr const char* kClearAlertSlot = "_q_clearAlert()";
}  // namespace

QtWindowPort::~QtWindowPort() {
  // Each deletion reports back to ForgetClosedErrors, so the map is emptied first.
  const auto boxes = std::exchange(open_errors_, {});
  for (const auto& [text, box] : boxes) {
    delete box.data();
  }
}

void QtWindowPort::Attach(QWidget* window, std::function<void()> repaint_now) {
  window_ = window;
  repaint_now_ = std::move(repaint_now);
}

void QtWindowPort::BringToFront() {
  if (window_) {
    window_->raise();
    window_->activateWindow();
  }
}

void QtWindowPort::RestoreFromTaskbar() {
  if (window_) {
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    BringToFront();
  }
}

// Only an inactive window is marked: where raising it was refused.
void QtWindowPort::RequestAttention() {
  if (window_) {
    QApplication::alert(window_);
  }
}

// Qt takes the mark back only when the window is activated; its own slot for
// a timed alert takes it back at once, where this Qt has it.
void QtWindowPort::ClearAttention() {
  QWindow* handle = window_ ? window_->windowHandle() : nullptr;
  const int slot = handle ? handle->metaObject()->indexOfMethod(kClearAlertSlot) : -1;
  if (slot >= 0) {
    handle->metaObject()->method(slot).invoke(handle);
  }
}

void QtWindowPort::MinimizeToTaskbar() {
  if (window_) {
    window_->showMinimized();
  }
}

void QtWindowPort::ShowError(const std::string& utf8_message) {
  ShowMessage(QMessageBox::Critical, utf8_message);
}

// A missed alarm is no fault of the program's, yet the user must act on it.
void QtWindowPort::ShowReport(const std::string& utf8_message) {
  ShowMessage(QMessageBox::Warning, utf8_message);
}

void QtWindowPort::ShowMessage(QMessageBox::Icon icon, const std::string& utf8_message) {
  const QString text = QString::fromStdString(utf8_message);
  auto open = open_errors_.find(text);
  if (open != open_errors_.end() && open->second && open->second->isVisible()) {
    open->second->raise();
    return;
  }
  // Also for the session's log, where a message closed unread stays.
  std::cerr << "tempolaris: " << utf8_message << '\n';
  // A modal loop here would run timer handlers inside the one that failed. A
  // window of its own stays readable while the device sits in the taskbar.
  auto* box =
      new QMessageBox(icon, QString::fromLatin1(kErrorTitle), text, QMessageBox::Ok, nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  open_errors_[text] = box;
  QObject::connect(box, &QObject::destroyed, &connections_, [this] { ForgetClosedErrors(); });
  box->show();
}

void QtWindowPort::ForgetClosedErrors() {
  std::erase_if(open_errors_, [](const auto& entry) { return entry.second.isNull(); });
}

int QtWindowPort::OpenErrorCount() const {
  int count = 0;
  for (const auto& [text, box] : open_errors_) {
    count += (box && box->isVisible()) ? 1 : 0;
  }
  return count;
}

void QtWindowPort::WaitForNextEvent() {
  QEventLoop loop;
  loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void QtWindowPort::Quit() {
  quit_requested_ = true;
  // exit(), not quit(): quit() first asks every window to close, and the
  // device's windows answer a close with their way out, which cancels the
  // end. The save is done; nothing is left to ask. Queued, so a quit asked
  // for during start-up ends the loop once it runs.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { QCoreApplication::exit(EXIT_SUCCESS); },
      Qt::QueuedConnection);
}

void QtWindowPort::ReportFailureOnExit(const std::string& utf8_message) {
  std::cerr << "tempolaris: " << utf8_message << '\n';
  exit_status_ = EXIT_FAILURE;
}

void QtWindowPort::RepaintNow() {
  if (repaint_now_) {
    repaint_now_();
  }
}

}  // namespace tempolaris::platform
