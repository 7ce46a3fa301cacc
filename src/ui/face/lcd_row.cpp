/*
 * Keeps the row's text twice: the bytes drive the painting, one per column, and the converted
 * string serves readers and callers.
 */
#include "ui/face/lcd_row.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/text/cp1252_text.h"
#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"

namespace tempolaris::ui {

LcdRow::LcdRow(QWidget* parent) : QWidget(parent) {
  setFont(LcdFont());
}

void LcdRow::SetText(const std::string& cp1252) {
  // Setting the same text again costs no repaint and no new name.
  if (cp1252 == cp1252_) {
    return;
  }
  cp1252_ = cp1252;
  text_ = QString::fromStdString(Cp1252ToUtf8(cp1252));
  setAccessibleName(text_);
  update();
}

void LcdRow::SetColor(const QColor& color) {
  if (color != color_) {
    color_ = color;
    update();
  }
}

void LcdRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(color_);
  const int baseline = QFontMetrics(font()).ascent();
  int column = 0;
  // Read as unsigned, or bytes from 0x80 up could turn negative before the lookup.
  for (unsigned char byte : cp1252_) {
    const char32_t code = Cp1252ToCodePoint(byte);
    painter.drawText(QPoint(column * kLcdCellWidth, baseline), QString::fromUcs4(&code, 1));
    ++column;
  }
}

}  // namespace tempolaris::ui
