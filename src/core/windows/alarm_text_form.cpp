#include "core/windows/alarm_text_form.h"

#include "core/text/cp1252_text.h"
#include "core/windows/lcd_background.h"

namespace tempolaris {
namespace {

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
  BeginShowing();
  focused_field_ = 0;
  WorkingTexts = host_.CurrentAlarmTexts();
  for (int n = 1; n <= kAlarmTextCount; ++n) {
    face_.fields[n] = WorkingTexts[n];
  }
  const FieldColors colors = FieldColorsOf(host_.CurrentParams());
  face_.field_text_color = colors.text;
  face_.field_background = colors.background;
  TextsChanged = false;
}

void AlarmTextForm::HiddenByDevice() {
  focused_field_ = 0;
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
    host_.ShowMessage(kUnstorableText);
  }
}

bool AlarmTextForm::FieldAccepts(int n, std::string_view utf8) const {
  return IsField(n) && IsPrintableCp1252Besides(utf8, face_.fields[n]);
}

// The face keeps the field's text when refused, so the window puts it back.
void AlarmTextForm::FieldTextChanged(int n, std::string_view utf8) {
  if (!IsField(n)) {
    return;
  }
  if (!FieldAccepts(n, utf8)) {
    Edit1Refused(n);
    return;
  }
  Edit1Change(n, Utf8ToCp1252(utf8));
  if (n != focused_field_) {
    TakeField(n);
  }
}

void AlarmTextForm::Edit1Exit(int n) {
  if (!IsField(n) || n != focused_field_) {
    return;
  }
  focused_field_ = 0;
  TakeField(n);
}

// The field keeps showing what was typed; only the working copy is fitted.
void AlarmTextForm::TakeField(int n) {
  const std::string t = FittedText(face_.fields[n]);
  if (!SameText(t, WorkingTexts[n])) {
    WorkingTexts[n] = t;
    TextsChanged = true;
  }
}

// Focus that goes with the window comes back with it: the field was not left.
// Nor is a field of a window already closed, whose editing ended with it.
void AlarmTextForm::FieldFocusLost(int n, FieldFocusLoss how) {
  if (how == FieldFocusLoss::Moved && host_.FormVisible(FormId::AlarmTexts)) {
    Edit1Exit(n);
  }
}

void AlarmTextForm::Button_OKClick() {
  // OK takes the focus, as a click on it does, so the field being typed in
  // counts as left.
  Edit1Exit(focused_field_);
  if (TextsChanged) {
    AlarmTextArray edited = host_.CurrentAlarmTexts();
    for (int n = 1; n <= kAlarmTextCount; ++n) {
      if (WorkingTexts[n] != edited[n]) {
        edited[n] = StoredForm(WorkingTexts[n]);
      }
    }
    // A refused write leaves the device's texts as the file holds them and the
    // window open with its edits, so OK can be tried again.
    if (!host_.StoreAlarmTexts(edited)) {
      return;
    }
    host_.PlayConfirmSound();
  }
  CloseEditor();
}

void AlarmTextForm::Button_AbbruchClick() {
  CloseEditor();
}

void AlarmTextForm::Zurueck1Click() {
  CloseEditor();
}

void AlarmTextForm::CloseEditor() {
  focused_field_ = 0;
  Close();
}

}  // namespace tempolaris
