// The channel LEDs, the tone sequence of a ringing alarm and its acknowledgement.
#include "core/device.h"

namespace tempolaris {

void Device::BitBtn_QuittierungClick() {}

void Device::Panel_LED_KClick(int /*channel*/) {}

void Device::Timer_LEDTestTimer() {}

}  // namespace tempolaris
