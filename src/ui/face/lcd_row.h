// One LCD row: each character drawn in its own 17-pixel column, so the
// cursor bar stays under its column at any scaling and with any font advance.
#pragma once

#include <QColor>
#include <QWidget>
#include <string>

namespace tempolaris::ui {

class LcdRow : public QWidget {
 public:
  explicit LcdRow(QWidget* parent);

  // Windows-1252 bytes, one per column; screen readers get the text as its name.
  void SetText(const std::string& cp1252);
  void SetColor(const QColor& color);

  const QString& Text() const { return text_; }
  const QColor& Color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string cp1252_;
  QString text_;
  QColor color_;
};

}  // namespace tempolaris::ui
