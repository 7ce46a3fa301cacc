/*
 * Builds the exit question as three separately placed text lines and three buttons on a slate
 * panel. AddLine makes each line as a child of the panel, and the positions come from the device
 * layout. The buttons are kept as pointers, which the header hands out as references.
 */
#include "ui/face/exit_panel.h"

#include <QLabel>

#include "ui/face/device_layout.h"
#include "ui/painting/device_fonts.h"

namespace tempolaris::ui {

namespace {
constexpr int kQuestionPx = 15;
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kYellow(0xFF, 0xFF, 0x00);

void AddLine(QWidget* panel, const QString& text, const QPoint& pos, const QColor& color) {
  auto* label = new QLabel(text, panel);
  label->setFont(PixelFont("Arial", kQuestionPx, /*bold=*/true));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // No layout manages the label, so it takes its size from its text here, after the font is set.
  label->adjustSize();
  label->move(pos);
}
}  // namespace

// A screen reader hears the whole question as the panel's name; the three
// lines are only its look.
ExitPanel::ExitPanel(QWidget* parent)
    : SlatePanel(QStringLiteral("Möchten Sie die Alarmuhr beenden?"), parent) {
  AddLine(this, QStringLiteral("Möchten Sie die "), kExitLine1Pos, kSilver);
  AddLine(this, QStringLiteral("Alarmuhr"), kExitLine2Pos, kSilver);
  AddLine(this, QStringLiteral("beenden?"), kExitLine3Pos, kYellow);
  yes_ = AddButton(QStringLiteral("Ja"), kExitYesRect);
  no_ = AddButton(QStringLiteral("Nein"), kExitNoRect);
  taskbar_ = AddButton(QStringLiteral("in Taskleiste"), kExitTaskbarRect);
}

}  // namespace tempolaris::ui
