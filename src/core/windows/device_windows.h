// The device with all its windows: what the program and the tests start.
// Each window is attached to the device, which shows and hides it.
#pragma once

#include "core/device/device.h"
#include "core/windows/alarm_overview_form.h"
#include "core/windows/alarm_params_form.h"
#include "core/windows/alarm_text_form.h"
#include "core/windows/help_form.h"
#include "core/windows/info_form.h"
#include "core/windows/journal_form.h"
#include "core/windows/start_params_form.h"

namespace tempolaris {

class DeviceWindows {
 public:
  explicit DeviceWindows(Device& device);
  DeviceWindows(const DeviceWindows&) = delete;
  DeviceWindows& operator=(const DeviceWindows&) = delete;

  AlarmTextForm alarm_texts;     // Form2
  StartParamsForm start_params;  // Form3
  HelpForm help;                 // Form4
  AlarmOverviewForm overview;    // Form5
  InfoForm info;                 // Form6
  AlarmParamsForm alarm_params;  // Form7
  JournalForm journal;
};

}  // namespace tempolaris
