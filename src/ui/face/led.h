// A small flat LED. Screen readers hear its name and whether it is lit;
// what "lit" means is decided by the caller.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace tempolaris::ui {

class Led : public QWidget {
 public:
  Led(const QString& accessible_name, QWidget* parent);

  void SetState(const QColor& color, bool lit);
  void SetOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

  const QColor& Color() const { return color_; }
  bool Lit() const { return lit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor color_;
  bool lit_ = false;
  std::function<void()> on_click_;
};

}  // namespace tempolaris::ui
