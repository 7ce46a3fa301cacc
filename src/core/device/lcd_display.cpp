// The LCD rows, their colours, the mode LEDs and the blinking.
#include <string>

#include "core/device/device.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

constexpr std::size_t kMarkLength = 2;

}  // namespace

bool Device::DisplayGateOpen() const {
  return front_.DisplayReady && !FormVisible(FormId::AlarmTexts) &&
         !FormVisible(FormId::StartParams) && !FormVisible(FormId::Help) &&
         !FormVisible(FormId::AlarmOverview) && !FormVisible(FormId::AlarmParams);
}

bool Device::WriteRow0(std::uint8_t /*count*/, std::uint16_t year, std::uint16_t month,
                       std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
                       std::uint16_t second) {
  if (!DisplayGateOpen()) {
    return true;
  }
  const CivilTime t{year, month, day, hour, minute, second, 0};
  DeviceTimeMs ms = 0;
  if (!EncodeCivilTime(t, ms)) {
    ports_.window.ShowError("Das Datum " + TwoDigits(day) + "." + TwoDigits(month) + "." +
                            std::to_string(year) + " " + TwoDigits(hour) + ":" + TwoDigits(minute) +
                            ":" + TwoDigits(second) +
                            " gibt es nicht. Die Uhrzeit bleibt unver\xC3\xA4ndert.");
    return false;
  }
  clock_.SetTime(ms);
  // The count shown is always the present one, whatever the caller passed,
  // so it does not vanish each time row 1 is written.
  front_.face.lcd.row0 = FormatRow0(alarms_.AlarmCount(), t);
  return true;
}

bool Device::WriteRow0FromParts() {
  return WriteRow0(alarms_.AlarmCount(), clock_.CurYear(), clock_.CurMonth(), clock_.CurDay(),
                   clock_.CurHour(), clock_.CurMin(), clock_.CurSec());
}

void Device::BlankRow0Count() {
  if (!DisplayGateOpen()) {
    return;
  }
  const std::string& row = front_.face.lcd.row0;
  front_.face.lcd.row0 = "  " + (row.size() > 2 ? row.substr(2) : std::string());
}

void Device::WriteRow1(int index) {
  if (index <= 0 || editors_.Modus == kModeClock) {
    front_.face.lcd.row1 = index <= 0 ? kNoAlarmRow : kAlarmModeOffRow;
    // In alarm entry the parts hold what the proposal decoded, not the clock.
    if (editors_.Modus == kModeAlarmEntry) {
      clock_.DecodeDeviceTime();
    }
    WriteRow0(0, clock_.CurYear(), clock_.CurMonth(), clock_.CurDay(), clock_.CurHour(),
              clock_.CurMin(), clock_.CurSec());
    return;
  }
  if (index > kAlarmSlots) {
    return;
  }
  const TAlarmRecord& r = alarms_.Record(static_cast<std::uint8_t>(index));
  if (editors_.Modus == kModeAlarmEntry) {
    editors_.EditChannel = static_cast<std::uint8_t>(r.Channel);
    front_.Row1Mark = ("K" + std::to_string(r.Channel)).substr(0, kMarkLength);
  } else {
    front_.Row1Mark = "  ";
  }
  editors_.EditHour = r.Hour;
  editors_.EditMinute = r.Minute;
  const std::string& text = alarms_.TextOf(r);
  front_.face.lcd.row1 =
      FormatAlarmRow(front_.Row1Mark, editors_.EditHour, editors_.EditMinute, text);
}

void Device::ShowModeLed(std::uint8_t mode) {
  front_.ShowModeLed(mode);
}

void Device::ApplyLcdColors() {
  front_.ApplyLcdColors(settings_.Params());
}

void Device::PlaceCursor(int column, int width) {
  front_.PlaceCursor(column, width);
}

void Device::ChooseModeLedColors() {
  front_.ChooseModeLedColors(settings_.Params().BkgColor);
}

void Device::FormPaint() {
  front_.face.menu_panel_visible = false;
  ApplyLcdColors();
  ChooseModeLedColors();
  if (shell_.FirstPaintPending()) {
    FirstPaintSetUp();
  }
  if (!FormVisible(FormId::AlarmTexts) && !FormVisible(FormId::StartParams) &&
      !FormVisible(FormId::Help) && !FormVisible(FormId::AlarmOverview) &&
      (editors_.Modus == kModeClock || editors_.Modus == kModeAlarm)) {
    sounds_.RestoreSecondTick();
  }
  if (!sounds_.SecondTickOn()) {
    WithdrawPlacedSound();
  }
  PlaceComingTick();
}

void Device::Button_BackLightClick() {
  settings_.ToggleBackLight();
  ApplyLcdColors();
  ports_.window.RepaintNow();
}

void Device::Timer_CursorblinkerTimer() {
  switch (editors_.Modus) {
    case kModeClock:
      front_.ShowBlinking(kModeClock, 0);
      front_.Mode1BlinkPhase = !front_.Mode1BlinkPhase;
      if (front_.Mode1BlinkPhase) {
        Color& led = front_.face.mode_leds[kModeClock];
        led = led == front_.ModeLedOffColor ? kModeLedBlinkColor : front_.ModeLedOffColor;
      }
      break;
    case kModeAlarm:
      front_.face.mode_leds[kModeAlarmEntry] = front_.ModeLedOffColor;
      front_.ChannelBlinkColor = front_.ChannelBlinkColor == kChannelLedAlertColor
                                     ? kChannelLedOffColor
                                     : kChannelLedAlertColor;
      if (alarms_.AlarmRinging() && alarms_.RingingAlarm() >= 1 &&
          alarms_.RingingAlarm() <= kAlarmSlots &&
          IsChannel(alarms_.Record(alarms_.RingingAlarm()).Channel)) {
        const int channel = alarms_.Record(alarms_.RingingAlarm()).Channel;
        front_.face.channel_leds[channel] = front_.ChannelBlinkColor;
        front_.ShowBlinking(0, channel);
      } else {
        front_.ShowBlinking(0, 0);
      }
      break;
    case kModeSetClock:
    case kModeAlarmEntry: {
      front_.ShowBlinking(editors_.Modus, 0);
      front_.face.cursor.visible = !front_.face.cursor.visible;
      Color& led = front_.face.mode_leds[editors_.Modus];
      led = led == front_.ModeLedOffColor ? front_.ModeLedOnColor : front_.ModeLedOffColor;
      break;
    }
    default:
      break;
  }
}

}  // namespace tempolaris
