#include "ui/form_controls.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "ui/device_fonts.h"

namespace tempolaris::ui {
namespace {

constexpr char kFontFamily[] = "MS Sans Serif";
constexpr int kFontPx = 11;
const QColor kLabelColor(0xC0, 0xC0, 0xC0);
const QColor kSeparatorColor(0x80, 0x80, 0x80);
// clMoneyGreen
const QColor kTestPanelColor(0xC0, 0xDC, 0xC0);
const QColor kTestPanelFocus(0xFF, 0xFF, 0x00);
constexpr int kSmallestFontPx = 8;

// A face wider than the layout's own shrinks the text rather than cut it off.
void FitToWidth(QLabel& label) {
  QFont font = label.font();
  while (font.pixelSize() > kSmallestFontPx &&
         QFontMetrics(font).horizontalAdvance(label.text()) > label.width()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label.setFont(font);
}

}  // namespace

QWidget* AddGroup(QWidget* parent, const QRect& geometry, const QString& accessible_name) {
  auto* group = new QWidget(parent);
  group->setGeometry(geometry);
  group->setAccessibleName(accessible_name);
  return group;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& geometry, bool bold,
                 int pixel_size, bool wrap) {
  auto* label = new QLabel(text, parent);
  label->setFont(PixelFont(kFontFamily, pixel_size, bold));
  label->setGeometry(geometry);
  label->setWordWrap(wrap);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, kLabelColor);
  label->setPalette(p);
  if (!wrap) {
    FitToWidth(*label);
  }
  return label;
}

QRadioButton* AddRadio(QWidget* parent, const QString& accessible_name, const QRect& geometry) {
  auto* radio = new QRadioButton(parent);
  radio->setGeometry(geometry);
  radio->setAccessibleName(accessible_name);
  radio->setToolTip(accessible_name);
  return radio;
}

QCheckBox* AddCheck(QWidget* parent, const QString& caption, const QString& accessible_name,
                    const QRect& geometry) {
  auto* box = new QCheckBox(caption, parent);
  box->setFont(PixelFont(kFontFamily, kFontPx));
  box->setGeometry(geometry);
  box->setAccessibleName(accessible_name);
  QPalette p = box->palette();
  p.setColor(QPalette::WindowText, kLabelColor);
  box->setPalette(p);
  return box;
}

QPushButton* AddButton(QWidget* parent, const QString& caption, const QRect& geometry, bool bold) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(PixelFont(kFontFamily, kFontPx, bold));
  button->setGeometry(geometry);
  button->setAccessibleName(caption);
  return button;
}

QPushButton* AddTestPanel(QWidget* parent, const QString& accessible_name, const QRect& geometry) {
  auto* panel = new QPushButton(parent);
  panel->setGeometry(geometry);
  panel->setAccessibleName(accessible_name);
  panel->setToolTip(accessible_name);
  panel->setFlat(true);
  panel->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; border: 1px solid %2; }"
                     "QPushButton:focus { border: 1px solid %3; }")
          .arg(kTestPanelColor.name(), kSeparatorColor.name(), kTestPanelFocus.name()));
  return panel;
}

void AddSeparator(QWidget* parent, const QRect& geometry) {
  auto* line = new QWidget(parent);
  line->setGeometry(geometry);
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, kSeparatorColor);
  line->setPalette(p);
}

QLineEdit* AddReadout(QWidget* parent, const QString& accessible_name, const QRect& geometry) {
  auto* readout = new QLineEdit(QStringLiteral("00:00:00"), parent);
  readout->setReadOnly(true);
  readout->setFont(PixelFont(kFontFamily, kFontPx));
  readout->setGeometry(geometry);
  readout->setAccessibleName(accessible_name);
  readout->setAlignment(Qt::AlignCenter);
  return readout;
}

void SetReadoutColors(QLineEdit& readout, const QColor& text, const QColor& background) {
  QPalette p = readout.palette();
  if (p.color(QPalette::Text) == text && p.color(QPalette::Base) == background) {
    return;
  }
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, background);
  readout.setPalette(p);
}

void SetReadoutText(QLineEdit& readout, const QString& text) {
  if (readout.text() != text) {
    readout.setText(text);
  }
}

void SetChecked(QAbstractButton& button, bool checked) {
  if (button.isChecked() != checked) {
    const QSignalBlocker quiet(button);
    button.setChecked(checked);
  }
}

void OnChosen(QAbstractButton* button, QObject* context, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context,
                   [handler = std::move(handler)](bool checked) {
                     if (checked) {
                       handler();
                     }
                   });
}

void OnToggled(QAbstractButton* button, QObject* context, std::function<void(bool)> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context, std::move(handler));
}

}  // namespace tempolaris::ui
