// The shell around the device: the start-up, the exit question, the taskbar,
// the other windows it shows and hides, and the end of the program. It stops
// at the windows' own contents, which are theirs.
#pragma once

#include <array>

#include "core/face/device_face.h"
#include "core/windows/device_form.h"

namespace tempolaris {

class WindowShell {
 public:
  bool FirstPaint = false;
  bool DelayElapsed = false;
  bool ExitPanelOpen = false;
  int TaskbarState = 1;

  std::array<DeviceForm*, kFormCount> forms{};
  bool end_requested = false;
  bool exit_requested = false;
};

}  // namespace tempolaris
