// The front panel: what the window draws (the LCD rows, the LEDs and their
// colour schemes, the keys' states) and the blinking that animates it. It
// stops at the projection: the window reads the face and decides nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/device_face.h"
#include "core/device_records.h"

namespace tempolaris {

class FrontPanel {
 public:
  DeviceFace face;
  bool DisplayReady = false;
  std::uint8_t LedTestStep = 0;
  Color ModeLedOnColor = kModeLedOnColorGreen;
  Color ModeLedOffColor = kModeLedOffColorGreen;
  Color ChannelBlinkColor = kChannelLedOffColor;
  bool Mode1BlinkPhase = false;
  std::string Row1Mark = "+";
};

}  // namespace tempolaris
