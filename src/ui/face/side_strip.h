// The narrow dark-red strip at the window's right edge with its four small
// buttons: "x" (exit question), "-" (taskbar), "M" (menu panel) and " i"
// (program information). It reports clicks and hovers; the colours of "x"
// and what a click means come from the device.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>

namespace tempolaris::ui {

// A flat panel-like button with a one-pixel border and a centred caption.
class StripButton : public QAbstractButton {
 public:
  StripButton(const QString& caption, const QFont& font, const QString& hint, QWidget* parent);

  void SetLook(const QColor& fill, const QColor& text);
  const QColor& Fill() const { return fill_; }
  const QColor& TextColor() const { return text_; }
  // The mouse moving over the button, with no button held.
  void SetOnHover(std::function<void()> on_hover);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QColor fill_;
  QColor text_;
  std::function<void()> on_hover_;
};

class SideStrip : public QWidget {
 public:
  explicit SideStrip(QWidget* parent);

  StripButton& ExitButton() { return *exit_; }
  StripButton& TaskbarButton() { return *taskbar_; }
  StripButton& PopUpButton() { return *popup_; }
  StripButton& InfoButton() { return *info_; }
  // " i" stays a menu button and lights "x" under the mouse even when disabled.
  void SetInfoEnabled(bool enabled);

  // The mouse over "x", "-" or " i", enabled or not.
  void SetOnButtonHover(std::function<void()> on_hover);
  // The mouse over the strip itself, outside its buttons.
  void SetOnSurfaceHover(std::function<void()> on_hover) {
    on_surface_hover_ = std::move(on_hover);
  }
  // A right click on "M" or " i", at this global position.
  void SetOnMenuRequest(std::function<void(QPoint)> on_request) {
    on_menu_request_ = std::move(on_request);
  }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool OverDisabledInfo(const QPoint& pos) const;

  StripButton* exit_ = nullptr;
  StripButton* taskbar_ = nullptr;
  StripButton* popup_ = nullptr;
  StripButton* info_ = nullptr;
  std::function<void()> on_button_hover_;
  std::function<void()> on_surface_hover_;
  std::function<void(QPoint)> on_menu_request_;
};

}  // namespace tempolaris::ui
