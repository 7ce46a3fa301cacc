// The start-parameter window: start options, seconds tick, hour gong and LCD colours.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class StartParamsForm : public DeviceForm {
 public:
  explicit StartParamsForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
