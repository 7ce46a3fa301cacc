// The alarm-text editor: the 24 alarm texts, each fitted to 14 characters.
// It edits a copy and hands it to the device only on OK; it never redraws the
// LCD, which shows a new text the next time it writes that row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/windows/form_frame.h"

namespace tempolaris {

// What the editor's window shows. Texts are Windows-1252.
struct AlarmTextFace {
  // What field n shows, 1..24; element 0 unused.
  std::array<std::string, kAlarmTextCount + 1> fields{};
  Color field_text_color = 0xFFFFFF;
  Color field_background = kLcdBkgColors[2];
};

// How the keyboard focus left a field.
enum class FieldFocusLoss {
  Moved,              // to another control, or the window was hidden
  WindowDeactivated,  // another window became the active one
  PopupOpened,        // a popup took the focus for a while
};

class AlarmTextForm : public FormFrame {
 public:
  explicit AlarmTextForm(FormHost& host) : FormFrame(host, FormId::AlarmTexts) {}

  void FormShow() override;
  void HiddenByDevice() override;

  // Field n (its Tag, 1..24) gains the keyboard focus.
  void Edit1Enter(int n);
  // The text of field n as the user changes it, in Windows-1252.
  void Edit1Change(int n, std::string_view text);
  // An edit of field n was refused: it held a character the file cannot hold.
  void Edit1Refused(int n);
  // Whether field n may take this UTF-8 text: each character one the file can
  // hold, or one the field holds already.
  bool FieldAccepts(int n, std::string_view utf8) const;
  // The window's field n changed to this UTF-8 text, whatever changed it:
  // typing, a paste, or a screen reader. A text the field may not take is
  // refused as a paste is; a field that does not hold the focus is not left
  // later, so its change counts at once.
  void FieldTextChanged(int n, std::string_view utf8);
  // The keyboard focus leaves field n.
  void Edit1Exit(int n);
  // The window saw the focus leave field n; only some losses leave the field.
  void FieldFocusLost(int n, FieldFocusLoss how);
  void Button_OKClick();
  void Button_AbbruchClick();
  void Zurueck1Click();

  const AlarmTextFace& Face() const { return face_; }

  // The editor's copy of AlarmTexts, taken whole at every showing.
  AlarmTextArray WorkingTexts{};
  // A field changed its working text since the window was shown.
  bool TextsChanged = false;

 private:
  static bool IsField(int n) { return n >= 1 && n <= kAlarmTextCount; }
  void CloseEditor();
  // Takes what field n shows into the working copy, fitted.
  void TakeField(int n);

  AlarmTextFace face_;
  // The field holding the keyboard focus; 0 when none does.
  int focused_field_ = 0;
};

}  // namespace tempolaris
