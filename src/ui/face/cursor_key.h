// A cursor key of the device: a push key with an arrow drawn as vectors, so
// it stays crisp at any scaling.
#pragma once

#include <QPushButton>

namespace tempolaris::ui {

enum class ArrowDirection { Left, Right, Up, Down };

class CursorKey : public QPushButton {
 public:
  CursorKey(ArrowDirection direction, const QString& accessible_name, QWidget* parent);

  ArrowDirection Direction() const { return direction_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ArrowDirection direction_;
};

// An arrow filling most of box, pointing in direction.
void PaintArrow(QPainter& painter, const QRectF& box, ArrowDirection direction,
                const QColor& color);

}  // namespace tempolaris::ui
