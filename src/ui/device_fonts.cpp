/*
 * Builds the fonts of the face with sizes in pixels, not points, so the text fits the pixel layout
 * at any screen DPI.
 */
#include "ui/device_fonts.h"

#include "ui/device_layout.h"

namespace tempolaris::ui {

void InstallFontSubstitutions() {
  // Qt turns to a substitute only when the named family is missing.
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

QFont LcdFont() {
  QFont font = PixelFont("Courier New", kLcdFontPx, /*bold=*/true);
  font.setStyleHint(QFont::TypeWriter);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace tempolaris::ui
