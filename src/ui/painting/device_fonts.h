// The fonts of the device's face, by the family names its layout was made
// with; fontconfig supplies metric-compatible faces for them.
#pragma once

#include <QFont>
#include <QString>

namespace tempolaris::ui {

// Gives the two old bitmap families faces that fontconfig does not alias.
void InstallFontSubstitutions();

QFont PixelFont(const char* family, int pixel_size, bool bold = false, bool italic = false);

// font, a pixel smaller at a time, until every line of text takes at most
// width pixels or the font reaches its smallest readable size. The faces
// substituted for the layout's own run wider than the sizes were chosen for.
QFont FontFitting(QFont font, const QString& text, int width);

// The LCD font; full hinting makes its advance exactly one 17-pixel column.
QFont LcdFont();

}  // namespace tempolaris::ui
