/*
 * Turns the device's requests into colours, captions and positions on the DeviceFace that the
 * window draws. An LED has no separate lit flag: its colour is compared with the scheme's on, off
 * or alert colour, so the colours also serve as state. ChooseModeLedColors sets the scheme for
 * later calls, while RecolourModeLeds also converts the LEDs already showing. Each blink method
 * and StepLedTest advances one step per call and remembers its phase in between.
 */
#include "core/face/front_panel.h"

#include <algorithm>
#include <iterator>

#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

// The mark, a blank, the time and a blank: a message stands where the text would.
constexpr std::size_t kRowBeforeText = 9;
const char kHoverStar[] = "*";

// The LED test: at each listed step one LED changes.
enum class LedKind { Mode, Channel };
struct LedTestAction {
  std::uint8_t step;
  LedKind kind;
  int off;  // LED turned dark, 0 none
  int on;   // LED lit, 0 none
};
// A light runs along the LEDs, each staying on for three steps: mode 1 is lit at step 3 and put
// out at 6, when mode 2 lights. The last of each kind has no successor here, so StepLedTest puts
// them out at steps 15 and 33.
constexpr LedTestAction kLedTestSteps[] = {
    {3, LedKind::Mode, 0, 1},     {6, LedKind::Mode, 1, 2},     {9, LedKind::Mode, 2, 3},
    {12, LedKind::Mode, 3, 4},    {18, LedKind::Channel, 0, 1}, {21, LedKind::Channel, 1, 2},
    {24, LedKind::Channel, 2, 3}, {27, LedKind::Channel, 3, 4},
};
constexpr std::uint8_t kLedTestModeOffSteps[] = {1, 2};
constexpr std::uint8_t kLedTestShowModeStep = 15;
constexpr std::uint8_t kLedTestLastStep = 33;

}  // namespace

void FrontPanel::ShowRow1Message(const std::string& message) {
  // Cutting the row first makes a second message replace the first instead of following it.
  face_.lcd.row1 = face_.lcd.row1.substr(0, kRowBeforeText) + message;
  ++face_.lcd.row1_messages;
}

void FrontPanel::BlankRow0Count() {
  const std::string& row = face_.lcd.row0;
  // Two blanks take the place of two characters, so the columns behind them do not shift. The size
  // check matters because substr throws when its start lies past the end of the row.
  face_.lcd.row0 = "  " + (row.size() > 2 ? row.substr(2) : std::string());
}

void FrontPanel::ShowModeLed(std::uint8_t mode) {
  // Lit steadily until the blink timer takes it again.
  face_.blinking_mode_led = 0;
  for (int m = 1; m <= kModeCount; ++m) {
    face_.mode_leds[m] = mode_led_off_color_;
  }
  // A mode outside 1..4 leaves all mode LEDs dark and face_.mode as it was.
  if (mode >= 1 && mode <= kModeCount) {
    face_.mode_leds[mode] = mode_led_on_color_;
    face_.mode = mode;
  }
}

void FrontPanel::LightModeLed(std::uint8_t mode) {
  if (mode >= 1 && mode <= kModeCount) {
    face_.mode_leds[mode] = mode_led_on_color_;
    face_.mode = mode;
  }
}

void FrontPanel::MarkModeKey(int mode) {
  if (mode >= 1 && mode <= kModeCount) {
    face_.mode_key_captions[mode] = kHoverStar;
  }
}

void FrontPanel::ClearModeKeyMarks() {
  for (std::string& caption : face_.mode_key_captions) {
    caption.clear();
  }
}

void FrontPanel::ApplyLcdColors(const TParameterRecord& params) {
  const bool lit = params.BackLightOn != 0;
  // Colours that fail their check are replaced by the defaults before they index the tables.
  const int text = IsTextColor(params.TextColor) ? params.TextColor : kDefaultTextColor;
  const int bkg = IsBkgColor(params.BkgColor) ? params.BkgColor : kDefaultBkgColor;
  face_.lcd.text_color = lit ? kLcdTextColors[text] : kLcdTextColorsDim[text];
  face_.lcd.background_color = lit ? kLcdBkgColorsLit[bkg] : kLcdBkgColors[bkg];
}

void FrontPanel::PlaceCursor(int column, int width) {
  face_.cursor.left = kCursorLeft0 + kColumnPitch * column;
  face_.cursor.width = width;
}

void FrontPanel::PlaceCursorOnRow(int row) {
  face_.cursor.top = kCursorTopRow0 + kRowPitch * row;
}

void FrontPanel::ChooseModeLedColors(std::uint8_t bkg_color) {
  if (bkg_color == kBkgColorGreen) {
    mode_led_on_color_ = kModeLedOnColorGreen;
    mode_led_off_color_ = kModeLedOffColorGreen;
  } else {
    mode_led_on_color_ = kModeLedOnColorBlue;
    mode_led_off_color_ = kModeLedOffColorBlue;
  }
  // The face needs its own copy because ModeLedLit compares against it; with a stale one, dark
  // LEDs would count as lit.
  face_.mode_led_off_color = mode_led_off_color_;
}

void FrontPanel::AllChannelLedsOff() {
  for (int k = 1; k <= kChannelCount; ++k) {
    // An LED in any other colour, such as a flashing alert, is left alone.
    if (face_.channel_leds[k] == kChannelLedOnColor) {
      face_.channel_leds[k] = kChannelLedOffColor;
    }
  }
}

void FrontPanel::ChannelLedOn(std::uint8_t channel) {
  AllChannelLedsOff();
  if (IsChannel(channel)) {
    face_.channel_leds[channel] = kChannelLedOnColor;
  }
}

void FrontPanel::ShowBlinking(int mode, int channel) {
  face_.blinking_mode_led = mode;
  face_.blinking_channel_led = channel;
}

void FrontPanel::ChannelLedOff(std::uint8_t channel) {
  // ChannelLedState looks at this mark before the colour, so a dark LED would still be told as
  // blinking if it stayed.
  if (channel == face_.blinking_channel_led) {
    face_.blinking_channel_led = 0;
  }
  if (IsChannel(channel)) {
    face_.channel_leds[channel] = kChannelLedOffColor;
  }
}

void FrontPanel::AlertLedOff(int channel) {
  if (channel == face_.blinking_channel_led) {
    face_.blinking_channel_led = 0;
  }
  // In the dark half of a flash the LED already has the off colour, and a steadily lit one is not
  // touched.
  if (IsChannel(channel) && face_.channel_leds[channel] == kChannelLedAlertColor) {
    face_.channel_leds[channel] = kChannelLedOffColor;
  }
}

void FrontPanel::RecolourModeLeds(std::uint8_t bkg_color) {
  ChooseModeLedColors(bkg_color);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    Color& led = face_.mode_leds[mode];
    // Checks both schemes' on colours, since the LED may still hold the old scheme's while the
    // members already hold the new one. An LED in another colour, even in mid-flash, goes dark.
    const bool lit = led == kModeLedOnColorGreen || led == kModeLedOnColorBlue;
    led = lit ? mode_led_on_color_ : mode_led_off_color_;
  }
}

void FrontPanel::BlinkClockLed() {
  ShowBlinking(kModeClock, 0);
  mode1_blink_phase_ = !mode1_blink_phase_;
  // The LED changes on every second call only, so it holds each colour for two steps. After
  // RestartClockBlink the very next call changes it.
  if (mode1_blink_phase_) {
    Color& led = face_.mode_leds[kModeClock];
    led = led == mode_led_off_color_ ? kModeLedBlinkColor : mode_led_off_color_;
  }
}

void FrontPanel::BlinkAlert(int channel) {
  face_.mode_leds[kModeAlarmEntry] = mode_led_off_color_;
  // The phase flips even when no channel is given. After ResetBlinking the first call shows the
  // alert colour.
  channel_blink_color_ =
      channel_blink_color_ == kChannelLedAlertColor ? kChannelLedOffColor : kChannelLedAlertColor;
  if (IsChannel(channel)) {
    face_.channel_leds[channel] = channel_blink_color_;
    ShowBlinking(0, channel);
  } else {
    ShowBlinking(0, 0);
  }
}

void FrontPanel::BlinkEditor(std::uint8_t mode) {
  ShowBlinking(mode, 0);
  // The bar and the LED each flip from their own present state, so they blink together only if
  // they start alike. The mode is used as an index directly and must be 1..4.
  face_.cursor.visible = !face_.cursor.visible;
  Color& led = face_.mode_leds[mode];
  led = led == mode_led_off_color_ ? mode_led_on_color_ : mode_led_off_color_;
}

void FrontPanel::ResetBlinking() {
  // The phase of clock mode is not touched here; RestartClockBlink resets that one.
  channel_blink_color_ = kChannelLedOffColor;
  led_test_step_ = 0;
}

bool FrontPanel::StepLedTest(std::uint8_t mode) {
  // Counted before it is compared, so the first call after a reset carries out step 1.
  ++led_test_step_;
  if (std::find(std::begin(kLedTestModeOffSteps), std::end(kLedTestModeOffSteps), led_test_step_) !=
      std::end(kLedTestModeOffSteps)) {
    for (int m = 1; m <= kModeCount; ++m) {
      face_.mode_leds[m] = mode_led_off_color_;
    }
    return true;
  }
  for (const LedTestAction& s : kLedTestSteps) {
    if (s.step != led_test_step_) {
      continue;
    }
    if (s.kind == LedKind::Mode) {
      if (s.off != 0)
        face_.mode_leds[s.off] = mode_led_off_color_;
      face_.mode_leds[s.on] = mode_led_on_color_;
    } else {
      if (s.off != 0)
        face_.channel_leds[s.off] = kChannelLedOffColor;
      face_.channel_leds[s.on] = kChannelLedAlertColor;
    }
    return true;
  }
  if (led_test_step_ == kLedTestShowModeStep) {
    face_.mode_leds[kModeCount] = mode_led_off_color_;
    ShowModeLed(mode);
  } else if (led_test_step_ == kLedTestLastStep) {
    face_.channel_leds[kChannelCount] = kChannelLedOffColor;
    // The counter stays at the last step, so ResetBlinking has to run before the test can start
    // again.
    return false;
  }
  // Steps with nothing to change, such as 4 and 5, also return true; they are what keeps an LED
  // lit for a while.
  return true;
}

}  // namespace tempolaris
