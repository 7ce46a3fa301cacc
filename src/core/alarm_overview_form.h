// The alarm overview: every stored alarm with its counts, which can be cleared.
#pragma once

#include "core/device.h"
#include "core/device_form.h"

namespace tempolaris {

class AlarmOverviewForm : public DeviceForm {
 public:
  explicit AlarmOverviewForm(Device& device) : device_(device) {}
  void FormShow() override {}

 private:
  [[maybe_unused]] Device& device_;
};

}  // namespace tempolaris
