// The front panel: what the window draws (the LCD rows, the LEDs and their
// colour schemes, the keys' states) and the blinking that animates it. It
// stops at the projection: the window reads the face and decides nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/device/device_records.h"
#include "core/face/device_face.h"

namespace tempolaris {

class FrontPanel {
 public:
  // Lights the LED of mode 1..4, the mode now in force, and puts the others out.
  void ShowModeLed(std::uint8_t mode);
  void ApplyLcdColors(const TParameterRecord& params);
  void PlaceCursor(int column, int width);
  // The LED colours of the LCD background bkg_color.
  void ChooseModeLedColors(std::uint8_t bkg_color);
  // A lit mode LED stays lit in the new scheme's colour, every other one
  // takes its off colour.
  void RecolourModeLeds(std::uint8_t bkg_color);
  // The LEDs the blink timer animates from now on; 0 none.
  void ShowBlinking(int mode, int channel);
  void AllChannelLedsOff();
  void ChannelLedOn(std::uint8_t channel);
  void ChannelLedOff(std::uint8_t channel);
  // Puts out the LED of channel if it blinks the alert.
  void AlertLedOff(int channel);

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
