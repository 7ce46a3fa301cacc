// The LCD rows, their colours, the mode LEDs and the blinking.
#include <string>

#include "core/device.h"
#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMarkLength = 2;

}  // namespace

// While one of these five windows is open, or before DisplayReady, WriteRow0 and BlankRow0Count
// leave row 0 alone.
bool Device::DisplayGateOpen() const {
  return DisplayReady && !FormVisible(FormId::AlarmTexts) && !FormVisible(FormId::StartParams) &&
         !FormVisible(FormId::Help) && !FormVisible(FormId::AlarmOverview) &&
         !FormVisible(FormId::AlarmParams);
}

bool Device::WriteRow0(std::uint8_t /*count*/, std::uint16_t year, std::uint16_t month,
                       std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
                       std::uint16_t second) {
  // A closed gate is not an error: the caller gets true, though neither DeviceTime nor row 0 has
  // changed.
  if (!DisplayGateOpen()) {
    return true;
  }
  const CivilTime t{year, month, day, hour, minute, second, 0};
  DeviceTimeMs ms = 0;
  // A date such as 31.02. fails here, before anything is stored, so the clock and the row both
  // keep their old values.
  if (!EncodeCivilTime(t, ms)) {
    ports_.window.ShowError("Das Datum " + TwoDigits(day) + "." + TwoDigits(month) + "." +
                            std::to_string(year) + " " + TwoDigits(hour) + ":" + TwoDigits(minute) +
                            ":" + TwoDigits(second) +
                            " gibt es nicht. Die Uhrzeit bleibt unver\xC3\xA4ndert.");
    return false;
  }
  // Writing the row also sets the device clock, so passing parts that differ from the running time
  // moves the clock.
  DeviceTime = ms;
  // The count shown is always the present one, whatever the caller passed,
  // so it does not vanish each time row 1 is written.
  face_.lcd.row0 = FormatRow0(AlarmCount, t);
  return true;
}

void Device::BlankRow0Count() {
  if (!DisplayGateOpen()) {
    return;
  }
  const std::string& row = face_.lcd.row0;
  // Two blanks take the place of the two count digits, so the time and date behind them keep their
  // columns.
  face_.lcd.row0 = "  " + (row.size() > 2 ? row.substr(2) : std::string());
}

void Device::WriteRow1(int index) {
  // A missing alarm is tested before the mode: index -1 gives kNoAlarmRow even in clock mode,
  // while a valid index there gives kAlarmModeOffRow.
  if (index <= 0 || Modus == kModeClock) {
    face_.lcd.row1 = index <= 0 ? kNoAlarmRow : kAlarmModeOffRow;
    // In alarm entry the parts hold what the proposal decoded, not the clock.
    if (Modus == kModeAlarmEntry) {
      DecodeDeviceTime();
    }
    WriteRow0(0, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
    return;
  }
  if (index > kAlarmSlots) {
    return;
  }
  const TAlarmRecord& r = AlarmTable[index];
  if (Modus == kModeAlarmEntry) {
    EditChannel = static_cast<std::uint8_t>(r.Channel);
    // Channel 3 gives "K3"; FormatAlarmRow adds the blank that separates it from the time.
    Row1Mark = ("K" + std::to_string(r.Channel)).substr(0, kMarkLength);
  } else {
    Row1Mark = "  ";
  }
  EditHour = r.Hour;
  EditMinute = r.Minute;
  // A record whose TextIndex lies beyond the table shows text 0 instead of reading past the end.
  const std::string& text =
      r.TextIndex <= kAlarmTextCount ? AlarmTexts[r.TextIndex] : AlarmTexts[0];
  face_.lcd.row1 = FormatAlarmRow(Row1Mark, EditHour, EditMinute, text);
}

void Device::ShowModeLed(std::uint8_t mode) {
  // The LEDs count from 1. All go dark first, so at most one is lit, and a mode out of range
  // leaves all dark.
  for (int m = 1; m <= kModeCount; ++m) {
    face_.mode_leds[m] = ModeLedOffColor;
  }
  if (mode >= 1 && mode <= kModeCount) {
    face_.mode_leds[mode] = ModeLedOnColor;
  }
}

void Device::ApplyLcdColors() {
  const bool lit = Params.BackLightOn != 0;
  // Stored colours are checked before they index the tables: a TextColor of 0 or 9 becomes 4, and
  // a BkgColor out of range becomes 2.
  const int text = Params.TextColor >= 1 && Params.TextColor <= 5 ? Params.TextColor : 4;
  const int bkg = Params.BkgColor >= 1 && Params.BkgColor <= 2 ? Params.BkgColor : 2;
  face_.lcd.text_color = lit ? kLcdTextColors[text] : kLcdTextColorsDim[text];
  face_.lcd.background_color = lit ? kLcdBkgColorsLit[bkg] : kLcdBkgColors[bkg];
}

void Device::PlaceCursor(int column, int width) {
  face_.cursor.left = kCursorLeft0 + kColumnPitch * column;
  face_.cursor.width = width;
}

// Only the colours for later use change here; LEDs already painted keep theirs until ShowModeLed
// or the blinking sets them again.
void Device::ChooseModeLedColors() {
  if (Params.BkgColor == kBkgColorGreen) {
    ModeLedOnColor = kModeLedOnColorGreen;
    ModeLedOffColor = kModeLedOffColorGreen;
  } else {
    ModeLedOnColor = kModeLedOnColorBlue;
    ModeLedOffColor = kModeLedOffColorBlue;
  }
  face_.mode_led_off_color = ModeLedOffColor;
}

void Device::FormPaint() {
  face_.menu_panel_visible = false;
  ApplyLcdColors();
  ChooseModeLedColors();
  if (FirstPaint) {
    FirstPaintSetUp();
  }
  // In the two editing modes, or with one of these windows open, SecondTickOn keeps its present
  // value.
  if (!FormVisible(FormId::AlarmTexts) && !FormVisible(FormId::StartParams) &&
      !FormVisible(FormId::Help) && !FormVisible(FormId::AlarmOverview) &&
      (Modus == kModeClock || Modus == kModeAlarm)) {
    SecondTickOn = SecondTickSaved;
  }
}

void Device::Button_BackLightClick() {
  Params.BackLightOn = Params.BackLightOn == 0 ? 1 : 0;
  ApplyLcdColors();
  ports_.window.RepaintNow();
}

void Device::Timer_CursorblinkerTimer() {
  switch (Modus) {
    case kModeClock:
      Mode1BlinkPhase = !Mode1BlinkPhase;
      // The phase lets only every second tick through, so a full blink takes four ticks here
      // against two in the editors.
      if (Mode1BlinkPhase) {
        Color& led = face_.mode_leds[kModeClock];
        led = led == ModeLedOffColor ? kModeLedBlinkColor : ModeLedOffColor;
      }
      break;
    case kModeAlarm:
      face_.mode_leds[kModeAlarmEntry] = ModeLedOffColor;
      // The colour flips on each tick even when nothing rings; only the write to the LED depends
      // on a ringing alarm.
      ChannelBlinkColor =
          ChannelBlinkColor == kChannelLedAlertColor ? kChannelLedOffColor : kChannelLedAlertColor;
      // The slot is checked before it indexes AlarmTable, and its channel before it indexes
      // channel_leds.
      if (AlarmRinging && RingingAlarm >= 1 && RingingAlarm <= kAlarmSlots &&
          IsChannel(AlarmTable[RingingAlarm].Channel)) {
        face_.channel_leds[AlarmTable[RingingAlarm].Channel] = ChannelBlinkColor;
      }
      break;
    case kModeSetClock:
    case kModeAlarmEntry: {
      face_.cursor.visible = !face_.cursor.visible;
      Color& led = face_.mode_leds[Modus];
      led = led == ModeLedOffColor ? ModeLedOnColor : ModeLedOffColor;
      break;
    }
    default:
      break;
  }
}

}  // namespace tempolaris
