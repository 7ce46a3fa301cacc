// The alarm-text editor: the 24 alarm texts, each fitted to 14 characters.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class AlarmTextForm : public DeviceForm {
 public:
  explicit AlarmTextForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
