/*
 * Creates the small controls and keeps their state in step with the core. The Add functions make a
 * child of the given parent, which then owns it, and set font and geometry before calling FitText,
 * which measures both. State goes in through SetChecked, which holds back the button's own signal;
 * the user's choices come out through OnChosen and OnToggled, which both listen to toggled. Radio
 * buttons exclude one another by sharing a parent, and SetChecked also moves the Tab stop among
 * them.
 */
#include "ui/windows/form_controls.h"

#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "ui/painting/device_fonts.h"
#include "ui/windows/window_roles.h"

namespace tempolaris::ui {
namespace {

constexpr char kFontFamily[] = "MS Sans Serif";
constexpr int kFontPx = 11;
const QColor kLabelColor(0xC0, 0xC0, 0xC0);
const QColor kSeparatorColor(0x80, 0x80, 0x80);
// clMoneyGreen
const QColor kTestPanelColor(0xC0, 0xDC, 0xC0);
const QColor kTestPanelFocus(0xFF, 0xFF, 0x00);
}  // namespace

void FitText(QLabel& label) {
  // A QLabel's indent is -1 until one is set, so it is raised to 0 here; taken as it is, it would
  // widen the room by a pixel.
  const QRect room = label.contentsRect().adjusted(std::max(label.indent(), 0) + label.margin(), 0,
                                                   -label.margin(), 0);
  label.setFont(FontFitting(label.font(), label.text(), room.width()));
}

void FitText(QAbstractButton& button) {
  QStyleOptionButton option;
  // The style answers from the option, which initFrom fills with the widget's present size and
  // state but not its caption. The geometry must therefore be set before this call.
  option.initFrom(&button);
  option.text = button.text();
  // A radio button or check box loses part of its width to the indicator, so the style is asked
  // for the contents area of the right kind.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QRadioButton*>(&button) != nullptr) {
    contents = QStyle::SE_RadioButtonContents;
  } else if (qobject_cast<QCheckBox*>(&button) != nullptr) {
    contents = QStyle::SE_CheckBoxContents;
  }
  const QRect room = button.style()->subElementRect(contents, &option, &button);
  button.setFont(FontFitting(button.font(), button.text(), room.width()));
}

QWidget* AddGroup(QWidget* parent, const QRect& geometry, const QString& accessible_name) {
  auto* group = new QWidget(parent);
  group->setGeometry(geometry);
  group->setAccessibleName(accessible_name);
  // Named as a group, a screen reader says where the focus has entered.
  SetAccessibleRole(*group, QAccessible::Grouping);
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
  // A wrapped label may use further lines, while the fit knows only the width of one.
  if (!wrap) {
    FitText(*label);
  }
  return label;
}

QRadioButton* AddRadio(QWidget* parent, const QString& accessible_name, const QRect& geometry,
                       RadioHint hint) {
  auto* radio = new QRadioButton(parent);
  radio->setGeometry(geometry);
  radio->setAccessibleName(accessible_name);
  if (hint == RadioHint::Name) {
    radio->setToolTip(accessible_name);
  }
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
  FitText(*box);
  return box;
}

QPushButton* AddButton(QWidget* parent, const QString& caption, const QRect& geometry, bool bold) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(PixelFont(kFontFamily, kFontPx, bold));
  button->setGeometry(geometry);
  button->setAccessibleName(caption);
  FitText(*button);
  return button;
}

QPushButton* AddTestPanel(QWidget* parent, const QString& accessible_name, const QRect& geometry) {
  auto* panel = new QPushButton(parent);
  panel->setGeometry(geometry);
  panel->setAccessibleName(accessible_name);
  panel->setToolTip(accessible_name);
  panel->setFlat(true);
  // The border is 1px with and without focus, so the panel marks the focus by colour alone and
  // nothing shifts.
  panel->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; border: 1px solid %2; }"
                     "QPushButton:focus { border: 1px solid %3; }")
          .arg(kTestPanelColor.name(), kSeparatorColor.name(), kTestPanelFocus.name()));
  return panel;
}

void AddSeparator(QWidget* parent, const QRect& geometry) {
  auto* line = new QWidget(parent);
  line->setGeometry(geometry);
  // A plain child widget leaves its background unpainted unless this is set, and the line would
  // not show.
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window, kSeparatorColor);
  line->setPalette(p);
}

ClockReadout* AddReadout(QWidget* parent, const QString& accessible_name, const QRect& geometry) {
  auto* readout = new ClockReadout(accessible_name, parent);
  readout->setFont(PixelFont(kFontFamily, kFontPx));
  readout->setGeometry(geometry);
  return readout;
}

void SetReadoutColors(ClockReadout& readout, const QColor& text, const QColor& background) {
  QPalette p = readout.palette();
  // Setting a palette sends a change event and repaints, so unchanged colours stop here.
  if (p.color(QPalette::Text) == text && p.color(QPalette::Base) == background) {
    return;
  }
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Base, background);
  readout.setPalette(p);
}

namespace {

// Tab reaches a group of radio buttons at its chosen button, or at any while
// none is chosen; the arrow keys move within the group.
void TabOnChosenRadio(QAbstractButton& button) {
  if (qobject_cast<QRadioButton*>(&button) == nullptr || !button.autoExclusive()) {
    return;
  }
  // Direct children only: radio buttons in a nested container exclude one another separately.
  const QList<QRadioButton*> group =
      button.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  const bool chosen =
      std::any_of(group.begin(), group.end(), [](const QRadioButton* r) { return r->isChecked(); });
  for (QRadioButton* radio : group) {
    if (radio->autoExclusive()) {
      // With the second of three chosen, only the second takes Tab and the others take focus by
      // click; with none chosen, all three take Tab.
      radio->setFocusPolicy(!chosen || radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }
}
}  // namespace

void SetChecked(QAbstractButton& button, bool checked) {
  if (button.isChecked() != checked) {
    // Only this button is silenced. Checking a radio button also unchecks its sibling, which still
    // emits toggled(false); OnChosen drops that.
    const QSignalBlocker quiet(button);
    button.setChecked(checked);
  }
  // Runs even when the state already matched: a user's click has changed it before the core sets
  // it again, and the Tab stop must still follow.
  TabOnChosenRadio(button);
}

void OnChosen(QAbstractButton* button, QObject* context, std::function<void()> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context,
                   [handler = std::move(handler)](bool checked) {
                     // Moving the choice from A to B emits false from A and true from B; only B's
                     // handler may run.
                     if (checked) {
                       handler();
                     }
                   });
}

void OnToggled(QAbstractButton* button, QObject* context, std::function<void(bool)> handler) {
  QObject::connect(button, &QAbstractButton::toggled, context, std::move(handler));
}

}  // namespace tempolaris::ui
