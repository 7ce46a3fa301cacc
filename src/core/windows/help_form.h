// The help window: a book of six pages about the device. It reads the
// device's parameters for its colours and changes no device data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/windows/form_frame.h"

namespace tempolaris {

struct HelpPage {
  const char* caption;             // UTF-8
  std::vector<std::string> lines;  // UTF-8; each starts a new line
};

constexpr int kHelpPageCount = 7;
// The pages in tab order; the book opens at the last one at first.
enum class HelpPageId : int {
  Allgemeines,
  Tasten,
  Anzeige,
  Modi,
  Parameter,
  Verlauf,
  SinnDieserUhr,
};

// The book's fixed text.
const std::array<HelpPage, kHelpPageCount>& HelpPages();

struct HelpFace {
  HelpPageId active_page = HelpPageId::SinnDieserUhr;
  Color memo_text_color = 0xFFFFFF;
  Color memo_background_color = kLcdBkgColors[2];
};

class HelpForm : public FormFrame {
 public:
  static constexpr int kWidth = 637;
  static constexpr int kHeight = 200;

  explicit HelpForm(FormHost& host) : FormFrame(host, FormId::Help) {}

  void FormShow() override;

  // "OK" and the popup's "Zurück".
  void Button1Click();
  void Zurueck1Click();
  // The user chose a page by its tab.
  void PageControl1Change(HelpPageId page);

  const HelpFace& Face() const { return face_; }

 private:
  HelpFace face_;
};

}  // namespace tempolaris
