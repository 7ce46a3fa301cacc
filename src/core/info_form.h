// The program information window.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class InfoForm : public DeviceForm {
 public:
  explicit InfoForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
