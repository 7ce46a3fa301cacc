#include "core/face/front_panel.h"

#include "core/face/lcd_rows.h"

namespace tempolaris {

void FrontPanel::ShowModeLed(std::uint8_t mode) {
  // Lit steadily until the blink timer takes it again.
  face.blinking_mode_led = 0;
  for (int m = 1; m <= kModeCount; ++m) {
    face.mode_leds[m] = ModeLedOffColor;
  }
  if (mode >= 1 && mode <= kModeCount) {
    face.mode_leds[mode] = ModeLedOnColor;
    face.mode = mode;
  }
}

void FrontPanel::ApplyLcdColors(const TParameterRecord& params) {
  const bool lit = params.BackLightOn != 0;
  const int text = IsTextColor(params.TextColor) ? params.TextColor : kDefaultTextColor;
  const int bkg = IsBkgColor(params.BkgColor) ? params.BkgColor : kDefaultBkgColor;
  face.lcd.text_color = lit ? kLcdTextColors[text] : kLcdTextColorsDim[text];
  face.lcd.background_color = lit ? kLcdBkgColorsLit[bkg] : kLcdBkgColors[bkg];
}

void FrontPanel::PlaceCursor(int column, int width) {
  face.cursor.left = kCursorLeft0 + kColumnPitch * column;
  face.cursor.width = width;
}

void FrontPanel::ChooseModeLedColors(std::uint8_t bkg_color) {
  if (bkg_color == kBkgColorGreen) {
    ModeLedOnColor = kModeLedOnColorGreen;
    ModeLedOffColor = kModeLedOffColorGreen;
  } else {
    ModeLedOnColor = kModeLedOnColorBlue;
    ModeLedOffColor = kModeLedOffColorBlue;
  }
  face.mode_led_off_color = ModeLedOffColor;
}

void FrontPanel::AllChannelLedsOff() {
  for (int k = 1; k <= kChannelCount; ++k) {
    if (face.channel_leds[k] == kChannelLedOnColor) {
      face.channel_leds[k] = kChannelLedOffColor;
    }
  }
}

void FrontPanel::ChannelLedOn(std::uint8_t channel) {
  AllChannelLedsOff();
  if (IsChannel(channel)) {
    face.channel_leds[channel] = kChannelLedOnColor;
  }
}

void FrontPanel::ShowBlinking(int mode, int channel) {
  face.blinking_mode_led = mode;
  face.blinking_channel_led = channel;
}

void FrontPanel::ChannelLedOff(std::uint8_t channel) {
  if (channel == face.blinking_channel_led) {
    face.blinking_channel_led = 0;
  }
  if (IsChannel(channel)) {
    face.channel_leds[channel] = kChannelLedOffColor;
  }
}

void FrontPanel::AlertLedOff(int channel) {
  if (channel == face.blinking_channel_led) {
    face.blinking_channel_led = 0;
  }
  if (IsChannel(channel) && face.channel_leds[channel] == kChannelLedAlertColor) {
    face.channel_leds[channel] = kChannelLedOffColor;
  }
}

void FrontPanel::RecolourModeLeds(std::uint8_t bkg_color) {
  ChooseModeLedColors(bkg_color);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    Color& led = face.mode_leds[mode];
    const bool lit = led == kModeLedOnColorGreen || led == kModeLedOnColorBlue;
    led = lit ? ModeLedOnColor : ModeLedOffColor;
  }
}

}  // namespace tempolaris
