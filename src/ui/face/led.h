// A small flat LED. Screen readers hear its name and whether it is lit, dark
// or blinking; which it is, the caller says.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

#include "core/face/device_face.h"

namespace tempolaris::ui {

class Led : public QWidget {
 public:
  Led(const QString& accessible_name, QWidget* parent);

  void SetState(const QColor& color, LedState state);
  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

  const QColor& Color() const { return color_; }
  bool Lit() const { return state_ != LedState::Off; }
  LedState State() const { return state_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void TellState();

  QString name_;
  QColor color_;
  LedState state_ = LedState::Off;
  std::function<void()> on_click_;
};

}  // namespace tempolaris::ui
