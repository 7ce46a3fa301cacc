/*
 * Shows the start options as rows of captions with check boxes or radio buttons, beside two clocks
 * and the closing buttons. The constructor builds the groups and binds each control to a
 * StartParamsForm method, called through Dispatch. Render reads the form's face back into the
 * controls, so the form holds the values and the widgets merely show them. The colour buttons are
 * matched by position: their place in the tables below decides which number Render compares them
 * with.
 */
#include "ui/windows/start_params_window.h"

#include "ui/painting/qt_color.h"
#include "ui/windows/form_controls.h"

namespace tempolaris::ui {
namespace {

constexpr QSize kWindowSize(637, 200);
const QString kLastStartCaption = QStringLiteral("Letzter Start: ");
constexpr double kOpacity = 220.0 / 255.0;
constexpr int kRadioSize = 16;
constexpr int kColourRowPitch = 18;
constexpr int kQuestionRowPitch = 23;
constexpr int kQuestionWidth = 356;
// The caption starts at 4 and ends at 360, which leaves 2 pixels before the control. The control
// ends at 378, inside the group's width of 384.
constexpr int kQuestionControlLeft = 362;

// Pairs a caption with the form method its button calls, so one loop can build both colour groups.
struct ColourChoice {
  const char* text;
  void (StartParamsForm::*handler)();
};

// The order carries meaning: Render takes entry i as colour number i + 1, so moving a row would
// show the wrong button as chosen. The length matters too, since Render dereferences every element
// of the button array and this table is what fills it.
constexpr ColourChoice kTextColours[] = {
    {"Schrift gelb", &StartParamsForm::RadioButton_D_gelbClick},
    {"Schrift schwarz", &StartParamsForm::RadioButton_D_schwarzClick},
    {"Schrift grün", &StartParamsForm::RadioButton_D_gruenClick},
    {"Schrift weiß", &StartParamsForm::RadioButton_D_weissClick},
    {"Schrift orange", &StartParamsForm::RadioButton_D_orangeClick}};
constexpr ColourChoice kBkgColours[] = {
    {"Hintergrund grün", &StartParamsForm::RadioButton_DBkg_gruenClick},
    {"Hintergrund blau", &StartParamsForm::RadioButton_DBkg_blauClick}};

}  // namespace

StartParamsWindow::StartParamsWindow(MainWindow& main, const FormHost& host, StartParamsForm& form)
    : FormWindow(main, host, FormId::StartParams, QStringLiteral("Startparameter für Tempolaris"),
                 kWindowSize, kParamsSlate, kOpacity),
      form_(form) {
  AddLabel(this, QStringLiteral("Farben für LCD"), QRect(10, 8, 120, 14), true);
  AddLabel(this, QStringLiteral("Startparameter"), QRect(250, 4, 160, 20), true, kParamsTitlePx);
  QLabel* last_start_caption = AddLabel(this, kLastStartCaption, QRect(416, 8, 76, 14));
  last_start_ = AddLabel(this, QString(), QRect(492, 8, 118, 14));
  // A label that labels another is not read once more on its own: the value
  // says what it is.
  last_start_caption->setBuddy(last_start_);
  AddProductName(QRect(614, 28, 18, 166), Qt::Vertical);
  BuildColours();
  BuildQuestions();
  BuildClocksAndButtons();
  // The two key actions do the same as the OK and the cancel button, whereas the back item has a
  // handler of its own.
  SetKeys([this] { form_.Button_OKClick(); }, [this] { form_.Button_AbbrechenClick(); });
  SetBackItem([this] { form_.Zurueck1Click(); });
  // Needs the cancel button to exist, so it comes after the build steps. Starting there, the focus
  // is not on the button that accepts the settings.
  FocusAtEachShowing(cancel_);
}

void StartParamsWindow::BuildColours() {
  // One row per colour: its name, then its radio button.
  const auto add_rows = [this](QWidget* panel, const auto& choices, auto& buttons) {
    for (std::size_t i = 0; i < std::size(choices); ++i) {
      const int top = 2 + static_cast<int>(i) * kColourRowPitch;
      const QString text = QString::fromUtf8(choices[i].text);
      AddLabel(panel, text, QRect(4, top, 100, 16));
      buttons[i] = AddRadio(panel, text, QRect(108, top, kRadioSize, kRadioSize), RadioHint::None);
      // Copied out of the table so that the callback holds the method pointer itself. The loop
      // index and the references of this lambda are gone by the time a button is pressed.
      const auto handler = choices[i].handler;
      OnChosen(buttons[i], this, [this, handler] { Dispatch([=, this] { (form_.*handler)(); }); });
    }
  };
  add_rows(AddGroup(this, QRect(8, 28, 130, 94), QStringLiteral("Schriftfarbe")), kTextColours,
           text_colors_);
  add_rows(AddGroup(this, QRect(8, 128, 130, 40), QStringLiteral("Hintergrund")), kBkgColours,
           bkg_colors_);
}

// Adds one question with its check box at the given row, counted from 0, and passes the box's new
// state to the handler. Row 6 starts at 2 + 6 * 23 = 140 and ends at 158, inside the group's 166
// pixels.
QCheckBox* StartParamsWindow::AddQuestionBox(QWidget* panel, int row, const QString& question,
                                             void (StartParamsForm::*handler)(bool)) {
  const int top = 2 + row * kQuestionRowPitch;
  QLabel* label = AddLabel(panel, question, QRect(4, top, kQuestionWidth, 18));
  QCheckBox* box = AddCheck(panel, QString(), question,
                            QRect(kQuestionControlLeft, top, kRadioSize, kRadioSize));
  // Labelling its box, the question is not read with every other one as the
  // focus enters the group. A radio button's label would be read as its
  // group's name besides its own, so the two radio questions stay unrelated.
  label->setBuddy(box);
  OnToggled(box, this,
            [this, handler](bool checked) { Dispatch([=, this] { (form_.*handler)(checked); }); });
  return box;
}

// Like AddQuestionBox, but the handler takes no state, as it stands for choosing this button. The
// caption is handed out through label where the caller wants to change it later; null means it
// does not.
QRadioButton* StartParamsWindow::AddQuestionRadio(QWidget* panel, int row, const QString& question,
                                                  void (StartParamsForm::*handler)(),
                                                  QLabel** label) {
  const int top = 2 + row * kQuestionRowPitch;
  QLabel* l = AddLabel(panel, question, QRect(4, top, kQuestionWidth, 18));
  if (label != nullptr) {
    *label = l;
  }
  QRadioButton* radio = AddRadio(
      panel, question, QRect(kQuestionControlLeft, top, kRadioSize, kRadioSize), RadioHint::None);
  OnChosen(radio, this, [this, handler] { Dispatch([=, this] { (form_.*handler)(); }); });
  return radio;
}

void StartParamsWindow::BuildQuestions() {
  QWidget* p = AddGroup(this, QRect(144, 28, 384, 166), QStringLiteral("Startoptionen"));
  autostart_ = AddQuestionBox(
      p, 0, QStringLiteral("Soll die Uhr automatisch gestartet werden, wenn der PC gestartet wird"),
      &StartParamsForm::CheckBox_AutostartClick);
  pc_time_sync_ = AddQuestionBox(
      p, 1, QStringLiteral("Soll die Uhr nach dem Start automatisch auf PC-Zeit gestellt werden "),
      &StartParamsForm::CheckBox_PCTimeSyncClick);
  // This caption is kept because Render recolours it; the other radio question passes no place for
  // its own.
  start_al_ =
      AddQuestionRadio(p, 2, QStringLiteral("Soll die Uhr nach dem Start im Alarmbetrieb laufen"),
                       &StartParamsForm::RadioButton_Start_AlClick, &start_al_label_);
  start_uhr_ =
      AddQuestionRadio(p, 3, QStringLiteral("Soll die Uhr beim Start im Uhrenbetrieb laufen"),
                       &StartParamsForm::RadioButton_Start_UhrClick);
  second_tick_ = AddQuestionBox(
      p, 4, QStringLiteral("Soll der Sekundentick der Uhr beim Start eingeschaltet sein"),
      &StartParamsForm::CheckBox_SekTickeinClick);
  second_tick_taskbar_ = AddQuestionBox(
      p, 5, QStringLiteral("Soll der Sekundentick ein sein, wenn die Uhr in der Taskleiste ist"),
      &StartParamsForm::CheckBox_SekTickTaskleisteClick);
  gong_ = AddQuestionBox(
      p, 6, QStringLiteral("Soll die Uhr zu jeder vollen Stunden einen Gong ertönen lassen"),
      &StartParamsForm::CheckBox_GongClick);
}

void StartParamsWindow::BuildClocksAndButtons() {
  QWidget* clocks = AddGroup(this, QRect(532, 28, 64, 92), QStringLiteral("Uhrzeiten"));
  AddLabel(clocks, QStringLiteral("Tpl"), QRect(4, 2, 60, 14));
  // "Tpl" is the product's short name: it would not tell whose time this is.
  // Nor is it the field's label, which a reader would say in place of the name.
  device_clock_ = AddReadout(clocks, QStringLiteral("Uhrzeit des Geräts"), QRect(2, 16, 58, 21));
  AddLabel(clocks, QStringLiteral("PC-Zeit"), QRect(4, 44, 60, 14));
  pc_clock_ = AddReadout(clocks, QStringLiteral("PC-Zeit"), QRect(2, 58, 58, 21));
  cancel_ = AddButton(this, QStringLiteral("Abbr"), QRect(534, 128, 58, 25));
  cancel_->setToolTip(QStringLiteral("Abbrechen ohne Datensicherung"));
  ok_ = AddButton(this, QStringLiteral("OK"), QRect(534, 162, 58, 25), true);
  // Both buttons just report to the form; neither hides the window or stores a setting here.
  connect(cancel_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_AbbrechenClick(); }); });
  connect(ok_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_OKClick(); }); });
}

// Brings the controls in line with the form's face. It needs all of them built, since no pointer
// is checked.
void StartParamsWindow::Render() {
  const StartParamsFace& f = form_.Face();
  for (std::size_t i = 0; i < text_colors_.size(); ++i) {
    // Colour numbers start at 1: a text_color of 3 matches index 2, "Schrift grün". A number
    // outside the table, such as 0, matches no button.
    SetChecked(*text_colors_[i], f.text_color == static_cast<int>(i) + 1);
  }
  for (std::size_t i = 0; i < bkg_colors_.size(); ++i) {
    SetChecked(*bkg_colors_[i], f.bkg_color == static_cast<int>(i) + 1);
  }
  SetChecked(*autostart_, f.autostart);
  SetChecked(*pc_time_sync_, f.pc_time_sync);
  SetChecked(*start_al_, f.start_al);
  SetChecked(*start_uhr_, f.start_uhr);
  // Whether the option can be chosen is separate from whether it is checked, so both are set from
  // the face.
  start_al_->setEnabled(f.start_al_enabled);
  // Works on a copy of the palette and changes one role, so the caption's other colours stay as
  // they are.
  QPalette label = start_al_label_->palette();
  label.setColor(QPalette::WindowText, ToQColor(f.start_al_label_color));
  start_al_label_->setPalette(label);
  SetChecked(*second_tick_, f.second_tick);
  SetChecked(*second_tick_taskbar_, f.second_tick_taskbar);
  SetChecked(*gong_, f.gong);
  const QColor text = ToQColor(f.readout_text_color);
  const QColor background = ToQColor(f.readout_background);
  // Both clocks share one pair of colours, worked out once above.
  for (ClockReadout* clock : {device_clock_, pc_clock_}) {
    SetReadoutColors(*clock, text, background);
  }
  device_clock_->SetText(QString::fromStdString(f.device_clock_text));
  pc_clock_->SetText(QString::fromStdString(f.pc_clock_text));
  const QString last_start = QString::fromStdString(f.last_start_text);
  // Text and spoken name change together, and just when the value differs. The label starts out
  // empty, so an empty value leaves the spoken name unset.
  if (last_start_->text() != last_start) {
    last_start_->setText(last_start);
    // Read out on its own, the value says what it is.
    last_start_->setAccessibleName(kLastStartCaption + last_start);
  }
  RenderFrame(form_.Frame());
}

}  // namespace tempolaris::ui
