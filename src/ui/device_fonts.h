// The fonts of the device's face, by the family names its layout was made
// with; fontconfig supplies metric-compatible faces for them.
#pragma once

#include <QFont>

namespace tempolaris::ui {

// Gives the two old bitmap families faces that fontconfig does not alias.
void InstallFontSubstitutions();

QFont PixelFont(const char* family, int pixel_size, bool bold = false, bool italic = false);

// The LCD font; full hinting makes its advance exactly one 17-pixel column.
QFont LcdFont();

}  // namespace tempolaris::ui
