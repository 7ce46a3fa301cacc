#include "ui/painting/device_fonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "ui/face/device_layout.h"

namespace tempolaris::ui {
namespace {

constexpr int kSmallestFontPx = 8;

int WidestLine(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

}  // namespace

void InstallFontSubstitutions() {
  QFont::insertSubstitution("MS Sans Serif", "Arial");
  QFont::insertSubstitution("MS Serif", "Times New Roman");
}

QFont PixelFont(const char* family, int pixel_size, bool bold, bool italic) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont FontFitting(QFont font, const QString& text, int width) {
  while (font.pixelSize() > kSmallestFontPx && WidestLine(font, text) > width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

QFont LcdFont() {
  QFont font = PixelFont("Courier New", kLcdFontPx, /*bold=*/true);
  font.setStyleHint(QFont::TypeWriter);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace tempolaris::ui
