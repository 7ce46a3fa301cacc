// A push key of the device with its caption; a plain QPushButton to the
// rest of Qt, including screen readers.
#pragma once

#include <QColor>
#include <QPushButton>

namespace tempolaris::ui {

class DeviceKey : public QPushButton {
 public:
  DeviceKey(const QString& caption, const QFont& font, const QColor& caption_color,
            QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor caption_color_;
};

}  // namespace tempolaris::ui
