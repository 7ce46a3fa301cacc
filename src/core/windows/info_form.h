// The program information window: the program's name, its version and who
// makes it. It changes no device data and is not hidden with the windows the
// menu opens.
#pragma once

#include <string>

#include "core/windows/form_frame.h"

namespace tempolaris {

struct InfoFace {
  std::string version;  // UTF-8, the main window's version label
};

class InfoForm : public FormFrame {
 public:
  static constexpr int kWidth = 638;
  static constexpr int kHeight = 198;
  static constexpr const char* kProductName = "Tempolaris";
  static constexpr const char* kFreeware = "Freeware";
  static constexpr const char* kContact = "Tempolaris-Projekt";

  explicit InfoForm(FormHost& host) : FormFrame(host, FormId::ProgramInfo) {}

  void FormShow() override;

  void Button_OKClick();

  const InfoFace& Face() const { return face_; }

 private:
  InfoFace face_;
};

}  // namespace tempolaris
