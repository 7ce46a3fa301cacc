/*
 * Lays out the alarm parameters in two panels and a column with clock and buttons, wires the
 * controls to handlers of the form, and shows the form's face. The constructor runs the three
 * build steps once, and they store the controls they make in members. A click passes the channel,
 * sound, gong or tag it stands for through Dispatch to the form. Render sets the controls from the
 * face, so a choice the form did not take is undone there. Channels, sounds and gongs count from 1
 * in the form's calls and from 0 in the arrays here.
 */
#include "ui/windows/alarm_params_window.h"

#include <QLabel>

#include "ui/painting/qt_color.h"
#include "ui/windows/form_controls.h"

namespace tempolaris::ui {
namespace {

constexpr QSize kWindowSize(637, 198);
constexpr double kOpacity = 227.0 / 255.0;

constexpr int kGroupLeft = 176;
constexpr int kRadioSize = 16;
constexpr int kRadioPitch = 22;
constexpr int kSoundLeft = 124;
constexpr int kSoundPitch = 20;
constexpr QSize kTestPanelSize(14, 10);
constexpr int kFontPx = 11;
constexpr int kRowLabelWidth = 118;
// Down to the radio buttons below, so the digits keep their full height.
constexpr int kTagCaptionHeight = 14;

// The values above a row of radio buttons, each over its button.
template <std::size_t N>
void AddTagCaptions(QWidget* parent, const std::array<std::uint8_t, N>& tags, int top) {
  for (std::size_t i = 0; i < N; ++i) {
    // The cell starts 4 pixels left of its button so that the wider caption stands about centred
    // over it: for i = 1 the cell covers x 194 to 215 and the button 198 to 213.
    QLabel* caption = AddLabel(parent, QString::number(tags[i]),
                               QRect(kGroupLeft - 4 + static_cast<int>(i) * kRadioPitch, top,
                                     kRadioPitch, kTagCaptionHeight));
    caption->setAlignment(Qt::AlignCenter);
  }
}

// One handler per row of channel sounds.
using SoundRowHandler = void (AlarmParamsForm::*)(int);
// Indexed by channel minus 1, so the order of the entries decides which channel a click changes. A
// larger kChannelCount would still compile but leave null pointers at the end, so the table has to
// grow with it.
constexpr SoundRowHandler kSoundRowHandlers[kChannelCount] = {
    &AlarmParamsForm::RadioButton_K1_1Click, &AlarmParamsForm::RadioButton_K2_1Click,
    &AlarmParamsForm::RadioButton_K3_1Click, &AlarmParamsForm::RadioButton_K4_1Click};

}  // namespace

AlarmParamsWindow::AlarmParamsWindow(MainWindow& main, const FormHost& host, AlarmParamsForm& form)
    : FormWindow(main, host, FormId::AlarmParams, QStringLiteral("Alarmparameter "), kWindowSize,
                 kParamsSlate, kOpacity),
      form_(form) {
  AddLabel(this, QStringLiteral("Alarmparameter"), QRect(10, 4, 200, 20), true, kParamsTitlePx);
  AddProductName(QRect(430, 4, 196, 18), Qt::Horizontal);
  BuildParameterA();
  BuildParameterB();
  BuildButtons();
  SetKeys([this] { form_.Button_OKClick(); }, [this] { form_.Button_AbbrechenClick(); });
  // cancel_ is null until BuildButtons has run, so this follows the build steps.
  FocusAtEachShowing(cancel_);
}

void AlarmParamsWindow::BuildParameterA() {
  QWidget* a = AddGroup(this, QRect(8, 28, 250, 162), QStringLiteral("Panel_Parameter_A"));
  AddLabel(a, QStringLiteral("Welcher Alarmkanal soll akustischen Alarm geben"),
           QRect(4, 2, 244, 14));
  for (int c = 1; c <= kChannelCount; ++c) {
    const QString caption = QStringLiteral("Kanal %1").arg(c);
    QCheckBox* box = AddCheck(a, caption, caption, QRect(4 + (c - 1) * 61, 18, 60, 18));
    OnToggled(box, this, [this, c](bool checked) {
      Dispatch([=, this] { form_.CheckBox_K1_AlarmClick(c, checked); });
    });
    channel_boxes_[c - 1] = box;
  }
  AddSeparator(a, QRect(2, 40, 246, 1));

  const QString auto_quit = QStringLiteral("Anzahl Alarmtöne vor Selbstquittierung");
  AddLabel(a, auto_quit, QRect(4, 50, 166, 30), false, kFontPx, true);
  // The captions are 14 high, so a top of 44 ends them just where the buttons start, at 58. The
  // minute steps below use 88 and 102 in the same way.
  AddTagCaptions(a, kAutoQuitTags, 44);
  // Qt by default makes radio buttons with the same parent exclude each other, so this row gets a
  // group widget of its own; sharing one with the minute steps would let a choice in one row clear
  // the other.
  QWidget* auto_quit_group = AddGroup(a, QRect(kGroupLeft, 58, 70, 20), auto_quit);
  for (std::size_t i = 0; i < kAutoQuitTags.size(); ++i) {
    const int tag = kAutoQuitTags[i];
    // The visible number is a separate label, so the text given to the button repeats the question
    // and the tag. The form receives the tag itself, not the position i.
    auto_quit_[i] = AddRadio(auto_quit_group, QStringLiteral("%1: %2").arg(auto_quit).arg(tag),
                             QRect(static_cast<int>(i) * kRadioPitch, 0, kRadioSize, kRadioSize));
    OnChosen(auto_quit_[i], this,
             [this, tag] { Dispatch([=, this] { form_.RadioButton_AnzAutoQuit12Click(tag); }); });
  }
  AddSeparator(a, QRect(2, 84, 246, 1));

  const QString min_incr = QStringLiteral("Minutenschritte zum Einstellen der Alarmzeit");
  AddLabel(a, min_incr, QRect(4, 94, 166, 30), false, kFontPx, true);
  AddTagCaptions(a, kMinIncrTags, 88);
  QWidget* min_incr_group = AddGroup(a, QRect(kGroupLeft, 102, 70, 20), min_incr);
  for (std::size_t i = 0; i < kMinIncrTags.size(); ++i) {
    const int tag = kMinIncrTags[i];
    min_incr_[i] = AddRadio(min_incr_group, QStringLiteral("%1: %2").arg(min_incr).arg(tag),
                            QRect(static_cast<int>(i) * kRadioPitch, 0, kRadioSize, kRadioSize));
    OnChosen(min_incr_[i], this,
             [this, tag] { Dispatch([=, this] { form_.RadioButton_MinutenIncr01Click(tag); }); });
  }
  AddSeparator(a, QRect(2, 128, 246, 1));

  const QString key_click = QStringLiteral("Tastenklick- Sounds aktivieren");
  AddLabel(a, key_click, QRect(4, 138, 166, 16));
  key_click_ = AddCheck(a, QString(), key_click, QRect(kGroupLeft, 138, kRadioSize, kRadioSize));
  OnToggled(key_click_, this,
            [this](bool checked) { Dispatch([=, this] { form_.CheckBox1Click(checked); }); });
}

void AlarmParamsWindow::BuildParameterB() {
  QWidget* b = AddGroup(this, QRect(264, 28, 290, 162), QStringLiteral("Panel_Parameter_B"));
  AddLabel(b, QStringLiteral("Alarmsound anhören >"), QRect(4, 2, kRowLabelWidth, 14));
  for (int n = 1; n <= kAlarmSoundCount; ++n) {
    // One pixel further right than the radio column, so the 14-wide test button is centred over
    // the 16-wide radio buttons: for sound 3 it covers 165 to 178 above 164 to 179.
    QPushButton* test =
        AddTestPanel(b, QStringLiteral("Alarmsound %1 anhören").arg(n),
                     QRect(QPoint(kSoundLeft + 1 + (n - 1) * kSoundPitch, 4), kTestPanelSize));
    connect(test, &QPushButton::clicked, this,
            [this, n] { Dispatch([=, this] { form_.Panel_Test1Click(n); }); });
    sound_tests_[n - 1] = test;
  }
  AddSeparator(b, QRect(2, 18, 286, 1));
  for (int c = 1; c <= kChannelCount; ++c) {
    // Rows are 16 high and 18 apart: channel 4 gets a top of 22 + 3 * 18 = 76 and ends at 92,
    // above the separator at 96.
    const int top = 22 + (c - 1) * 18;
    const QString row = QStringLiteral("Alarm-Sound Kanal %1").arg(c);
    AddLabel(b, row, QRect(4, top, kRowLabelWidth, 16));
    QWidget* panel = AddGroup(b, QRect(kSoundLeft, top, kAlarmSoundCount * kSoundPitch, 16), row);
    const SoundRowHandler handler = kSoundRowHandlers[c - 1];
    for (int n = 1; n <= kAlarmSoundCount; ++n) {
      QRadioButton* radio = AddRadio(panel, QStringLiteral("%1: Sound %2").arg(row).arg(n),
                                     QRect((n - 1) * kSoundPitch, 0, kRadioSize, kRadioSize));
      // The rows differ in the member pointer they call, which is copied into the lambda together
      // with the sound number.
      OnChosen(radio, this, [this, handler, n] { Dispatch([=, this] { (form_.*handler)(n); }); });
      sounds_[c - 1][n - 1] = radio;
    }
  }
  AddSeparator(b, QRect(2, 96, 286, 1));
  AddLabel(b, QStringLiteral("Gongsound anhören >"), QRect(4, 100, kRowLabelWidth, 14));
  for (int g = 1; g <= kGongCount; ++g) {
    QPushButton* test =
        AddTestPanel(b, QStringLiteral("Gongsound %1 anhören").arg(g),
                     QRect(QPoint(kSoundLeft + 1 + (g - 1) * kSoundPitch, 104), kTestPanelSize));
    connect(test, &QPushButton::clicked, this,
            [this, g] { Dispatch([=, this] { form_.Panel_Gong1Click(g); }); });
    gong_tests_[g - 1] = test;
  }
  AddSeparator(b, QRect(2, 120, 286, 1));
  const QString gong = QStringLiteral("Stunden-Gong");
  AddLabel(b, gong, QRect(4, 126, kRowLabelWidth, 16));
  QWidget* gong_group = AddGroup(b, QRect(kSoundLeft, 126, kGongCount * kSoundPitch, 16), gong);
  for (int g = 1; g <= kGongCount; ++g) {
    gongs_[g - 1] = AddRadio(gong_group, QStringLiteral("%1: Gong %2").arg(gong).arg(g),
                             QRect((g - 1) * kSoundPitch, 0, kRadioSize, kRadioSize));
    OnChosen(gongs_[g - 1], this,
             [this, g] { Dispatch([=, this] { form_.RadioButton_Gong1Click(g); }); });
  }
  AddSeparator(b, QRect(2, 146, 286, 1));
}

void AlarmParamsWindow::BuildButtons() {
  clock_ = AddReadout(this, QStringLiteral("Gerätezeit"), QRect(562, 40, 58, 21));
  cancel_ = AddButton(this, QStringLiteral("Abbr"), QRect(562, 120, 58, 25));
  cancel_->setToolTip(QStringLiteral("Abbrechen ohne Datensicherung"));
  ok_ = AddButton(this, QStringLiteral("OK"), QRect(562, 156, 58, 25), true);
  connect(cancel_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_AbbrechenClick(); }); });
  connect(ok_, &QPushButton::clicked, this,
          [this] { Dispatch([this] { form_.Button_OKClick(); }); });
}

void AlarmParamsWindow::Render() {
  const AlarmParamsFace& f = form_.Face();
  for (int c = 1; c <= kChannelCount; ++c) {
    SetChecked(*channel_boxes_[c - 1], f.channel_alarm[c]);
    for (int n = 1; n <= kAlarmSoundCount; ++n) {
      // The face counts channels from 1 and the arrays from 0: channel_sound[2] == 3 checks
      // sounds_[1][2]. A value outside the range passes false for the whole row.
      SetChecked(*sounds_[c - 1][n - 1], f.channel_sound[c] == n);
    }
  }
  for (std::size_t i = 0; i < kAutoQuitTags.size(); ++i) {
    // Compared by tag value, from the array that also supplied the handlers and captions, so
    // reordering the tags keeps buttons and face in step.
    SetChecked(*auto_quit_[i], f.auto_quit == kAutoQuitTags[i]);
  }
  for (std::size_t i = 0; i < kMinIncrTags.size(); ++i) {
    SetChecked(*min_incr_[i], f.min_incr == kMinIncrTags[i]);
  }
  for (int g = 1; g <= kGongCount; ++g) {
    SetChecked(*gongs_[g - 1], f.gong == g);
  }
  SetChecked(*key_click_, f.key_click);
  clock_->SetText(QString::fromStdString(f.clock_text));
  SetReadoutColors(*clock_, ToQColor(f.clock_text_color), ToQColor(f.clock_background));
  RenderFrame(form_.Frame());
}

}  // namespace tempolaris::ui
