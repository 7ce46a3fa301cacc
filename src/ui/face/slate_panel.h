// The dark slate panel with a lowered inner bevel that the exit question and
// the menu panel are made of. It keeps every press to itself, so a drag on
// it never moves the window.
#pragma once

#include <QPushButton>
#include <QWidget>

namespace tempolaris::ui {

class SlatePanel : public QWidget {
 public:
  SlatePanel(const QString& accessible_name, QWidget* parent);

 protected:
  // A button of the panel: Return and Space press it while it has the focus.
  QPushButton* AddButton(const QString& caption, const QRect& geometry);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tempolaris::ui
