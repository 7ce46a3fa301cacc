// On a Wayland session the device runs through XWayland when it can: it
// must place, raise and restore its own window, which Wayland does not allow.
#pragma once

namespace tempolaris::platform {

// Call before the application object exists. Leaves an explicit
// QT_QPA_PLATFORM alone.
void PreferXWayland();

}  // namespace tempolaris::platform
