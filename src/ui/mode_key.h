// A latching mode key. It never latches by itself: the device says which
// key is down, and a click only reports the press.
#pragma once

#include <QAbstractButton>

namespace tempolaris::ui {

class ModeKey : public QAbstractButton {
 public:
  ModeKey(const QString& accessible_name, QWidget* parent);

  void SetLatched(bool latched);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override {}
};

}  // namespace tempolaris::ui
