// The alarm-parameter window: channels, tone count, minute step, key clicks and sounds.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class AlarmParamsForm : public DeviceForm {
 public:
  explicit AlarmParamsForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
