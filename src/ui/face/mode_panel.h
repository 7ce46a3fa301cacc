// The mode-key panel: four latching keys, their silver labels and their
// LEDs. It takes the mouse for itself, so a drag on it does not move the
// window.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

#include "ui/face/led.h"
#include "ui/face/mode_key.h"

namespace tempolaris::ui {

class ModePanel : public QWidget {
 public:
  explicit ModePanel(QWidget* parent);

  // By mode number 1..4.
  ModeKey& Key(int mode) { return *keys_[Index(mode)]; }
  Led& ModeLed(int mode) { return *leds_[Index(mode)]; }
  const Led& ModeLed(int mode) const { return *leds_[Index(mode)]; }

  // The mouse over the key of a mode, and over the bare panel surface.
  void SetOnKeyHover(std::function<void(int mode)> on_hover);
  void SetOnSurfaceHover(std::function<void()> on_hover) {
    on_surface_hover_ = std::move(on_hover);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  static int Index(int mode) { return mode - 1; }

  std::array<ModeKey*, 4> keys_{};
  std::array<QLabel*, 4> labels_{};
  std::array<Led*, 4> leds_{};
  std::function<void()> on_surface_hover_;
};

}  // namespace tempolaris::ui
