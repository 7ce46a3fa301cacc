// The help window: a book of six pages about the device. It reads the
// device's parameters for its colours and changes no device data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

struct HelpPage {
  const char* caption;             // UTF-8
  std::vector<std::string> lines;  // UTF-8; each starts a new line
};

constexpr int kHelpPageCount = 6;
// The pages in tab order; the book opens at the last one at first.
enum class HelpPageId : int {
  Allgemeines,
  Tasten,
  Anzeige,
  Modi,
  Parameter,
  SinnDieserUhr,
};

// The book's fixed text.
const std::array<HelpPage, kHelpPageCount>& HelpPages();

struct HelpFace {
  int left = 0;
  int top = 0;
  HelpPageId active_page = HelpPageId::SinnDieserUhr;
  Color memo_text_color = 0xFFFFFF;
  Color memo_background_color = kLcdBkgColors[2];
  // Counts the requests to give "OK" the keyboard focus.
  int ok_focus_requests = 0;
};

class HelpForm : public DeviceForm {
 public:
  static constexpr int kWidth = 637;
  static constexpr int kHeight = 200;

  explicit HelpForm(Device& device);

  void FormShow() override;
  void FormPaint() override;

  // "OK" and the popup's "Zurück".
  void Button1Click();
  void Zurueck1Click();
  // The user chose a page by its tab.
  void PageControl1Change(HelpPageId page);

  const HelpFace& Face() const { return face_; }

 private:
  void PlaceBesideMainWindow();

  Device& device_;
  HelpFace face_;
};

}  // namespace tempolaris
