// The help window: a book of six pages about the device.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class HelpForm : public DeviceForm {
 public:
  explicit HelpForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
