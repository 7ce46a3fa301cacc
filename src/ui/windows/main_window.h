// The main window as the device's other windows see it: their parent, and the
// one way their events reach the device.
#pragma once

#include <QWidget>
#include <functional>

namespace tempolaris::ui {

class MainWindow : public QWidget {
 public:
  using QWidget::QWidget;
  // Runs the handler on the device, then brings every window in line with it.
  virtual void Dispatch(const std::function<void()>& handler) = 0;
};

}  // namespace tempolaris::ui
