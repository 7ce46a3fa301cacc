// Window-system services the device calls: raising, minimising, error
// messages that never block, and one pass of the event loop for WaitMs.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "core/device/ports.h"

namespace tempolaris::platform {

class QtWindowPort : public WindowPort {
 public:
  QtWindowPort() = default;
  QtWindowPort(const QtWindowPort&) = delete;
  QtWindowPort& operator=(const QtWindowPort&) = delete;
  // Error boxes are windows of their own, so the port closes those still open.
  ~QtWindowPort() override;

  // The window is created after the device, so it is attached afterwards.
  void Attach(QWidget* window, std::function<void()> repaint_now);

  void BringToFront() override;
  void RestoreFromTaskbar() override;
  void RequestAttention() override;
  void ClearAttention() override;
  void MinimizeToTaskbar() override;
  void ShowError(const std::string& utf8_message) override;
  void ShowReport(const std::string& utf8_message) override;
  void WaitForNextEvent() override;
  void Quit() override;
  void ReportFailureOnExit(const std::string& utf8_message) override;
  // 0 unless a failure was reported for the end of the program.
  int ExitStatus() const { return exit_status_; }
  bool QuitRequested() override { return quit_requested_; }
  void RepaintNow() override;

  // The error boxes now open, by message.
  int OpenErrorCount() const;

 private:
  void ShowMessage(QMessageBox::Icon icon, const std::string& utf8_message);
  void ForgetClosedErrors();

  // Owns the connections to the boxes, so none outlives the port.
  QObject connections_;
  QPointer<QWidget> window_;
  std::function<void()> repaint_now_;
  std::map<QString, QPointer<QMessageBox>> open_errors_;
  bool quit_requested_ = false;
  int exit_status_ = 0;
};

}  // namespace tempolaris::platform
