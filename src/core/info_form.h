// The program information window: the program's name, its version and who
// makes it. It changes no device data and is not hidden with the windows the
// menu opens.
#pragma once

#include <string>

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

struct InfoFace {
  int left = 0;
  int top = 0;
  std::string version;  // UTF-8, the main window's version label
};

class InfoForm : public DeviceForm {
 public:
  static constexpr int kWidth = 638;
  static constexpr int kHeight = 198;
  static constexpr const char* kProductName = "Tempolaris";
  static constexpr const char* kFreeware = "Freeware";
  static constexpr const char* kContact = "Tempolaris-Projekt";

  explicit InfoForm(Device& device);

  void FormShow() override;
  void FormPaint() override;

  void Button_OKClick();

  const InfoFace& Face() const { return face_; }

 private:
  void PlaceBesideMainWindow();

  Device& device_;
  InfoFace face_;
};

}  // namespace tempolaris
