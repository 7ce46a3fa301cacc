#include "core/alarm_text_form.h"

#include "core/form_placement.h"
#include "core/lcd_background.h"

namespace tempolaris {
namespace {

constexpr int kOffsetTop = 15;
constexpr std::string_view kBlanks = " \t";
constexpr char kUnstorableText[] =
    "Der Text wurde nicht übernommen: Er enthält Zeichen, die die Einstellungsdatei nicht "
    "speichern kann, etwa Emoji oder chinesische Schriftzeichen. Möglich sind die Zeichen des "
    "westeuropäischen Zeichensatzes Windows-1252.";

// Cut to its first 14 characters or filled with blanks to 14; one byte is one
// character in Windows-1252.
std::string FittedText(std::string_view text) {
  std::string fitted(text.substr(0, kAlarmTextWidth));
  fitted.resize(kAlarmTextWidth, ' ');
  return fitted;
}

// The settings file gives a text back without the blanks around it. The
// device keeps a stored text in that form at once, so that the window and the
// LCD show what the next start will show.
std::string StoredForm(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// Texts that differ only in the blanks around them are the same text to the
// device.
bool SameText(std::string_view a, std::string_view b) {
  return StoredForm(a) == StoredForm(b);
}

}  // namespace

void AlarmTextForm::FormShow() {
  focused_field_ = 0;
  ++face_.showings;
  WorkingTexts = device_.AlarmTexts;
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    face_.fields[n] = WorkingTexts[n];
  }
  const FieldColors colors = FieldColorsOf(device_.Params);
  face_.field_text_color = colors.text;
  face_.field_background = colors.background;
  TextsChanged = false;
  Place();
}

void AlarmTextForm::FormPaint() {
  Place();
}

void AlarmTextForm::HiddenByDevice() {
  focused_field_ = 0;
}

void AlarmTextForm::Place() {
  face_.left = device_.Face().window_left + kBesideMainWindowLeft;
  face_.top = device_.Face().window_top + kOffsetTop;
}

void AlarmTextForm::Edit1Enter(int n) {
  if (IsField(n)) {
    focused_field_ = n;
  }
}

void AlarmTextForm::Edit1Change(int n, std::string_view text) {
  if (IsField(n)) {
    face_.fields[n] = std::string(text);
  }
}

// A paste is refused whole, so the user is told why nothing came.
void AlarmTextForm::Edit1Refused(int n) {
  if (IsField(n)) {
    device_.ShowMessage(kUnstorableText);
  }
}

// The field keeps showing what was typed; only the working copy is fitted.
void AlarmTextForm::Edit1Exit(int n) {
  if (!IsField(n) || n != focused_field_) {
    return;
  }
  focused_field_ = 0;
  const std::string t = FittedText(face_.fields[n]);
  if (!SameText(t, WorkingTexts[n])) {
    WorkingTexts[n] = t;
    TextsChanged = true;
  }
}

void AlarmTextForm::Button_OKClick() {
  // OK takes the focus, as a click on it does, so the field being typed in
  // counts as left.
  Edit1Exit(focused_field_);
  if (TextsChanged) {
    // A refused write leaves the device's texts as the file holds them and the
    // window open with its edits, so OK can be tried again.
    const AlarmTextArray stored = device_.AlarmTexts;
    for (int n = 1; n <= kAlarmTextCount; ++n) {
      if (WorkingTexts[n] != stored[n]) {
        device_.AlarmTexts[n] = StoredForm(WorkingTexts[n]);
      }
    }
    if (!device_.StoreAlarmTexts()) {
      device_.AlarmTexts = stored;
      return;
    }
    if (device_.ConfirmSoundOn && device_.SoundReady()) {
      device_.StartSecondsTickHold();
      device_.PlaySoundCuttingOff(kConfirmSound);
    }
  }
  Close();
}

void AlarmTextForm::Button_AbbruchClick() {
  Close();
}

void AlarmTextForm::Zurueck1Click() {
  Close();
}

void AlarmTextForm::Close() {
  focused_field_ = 0;
  device_.HideMenuPanel();
  device_.HideForm(FormId::AlarmTexts);
}

}  // namespace tempolaris
