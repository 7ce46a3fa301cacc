// A latching mode key. It never latches by itself: the device says which
// key is down, and a click only reports the press.
#pragma once

#include <QAbstractButton>
#include <functional>

namespace tempolaris::ui {

class ModeKey : public QAbstractButton {
 public:
  ModeKey(const QString& accessible_name, QWidget* parent);

  void SetLatched(bool latched);
  // The mouse moving over the key, with no button held.
  void SetOnHover(std::function<void()> on_hover) { on_hover_ = std::move(on_hover); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void nextCheckState() override {}

 private:
  std::function<void()> on_hover_;
};

}  // namespace tempolaris::ui
