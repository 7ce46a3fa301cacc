// The LCD rows, their colours, the mode LEDs and the blinking.
#include <string>

#include "core/device/device.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

// Both marks are this wide: two spaces outside alarm entry, and in it "K" with the channel, cut to
// fit. Channel 3 gives "K3"; a two-digit 12 would give "K1".
constexpr std::size_t kMarkLength = 2;

// The windows that cover the LCD: while one is open the rows stand still and
// the seconds tick stays as it is.
constexpr FormId kLcdCoveringForms[] = {FormId::AlarmTexts, FormId::StartParams, FormId::Help,
                                        FormId::AlarmOverview, FormId::AlarmParams};

}  // namespace

bool Device::LcdCovered() const {
  for (const FormId form : kLcdCoveringForms) {
    if (FormVisible(form)) {
      return true;
    }
  }
  return false;
}

// Guards the writes to row 0 only; WriteRow1 writes row 1 without asking.
bool Device::DisplayGateOpen() const {
  return front_.DisplayReady() && !LcdCovered();
}

bool Device::SetClockTo(const CivilTime& t) {
  if (clock_.SetTo(t)) {
    return true;
  }
  ports_.window.ShowError("Das Datum " + TwoDigits(t.day) + "." + TwoDigits(t.month) + "." +
                          std::to_string(t.year) + " " + TwoDigits(t.hour) + ":" +
                          TwoDigits(t.minute) + ":" + TwoDigits(t.second) +
                          " gibt es nicht. Die Uhrzeit bleibt unver\xC3\xA4ndert.");
  return false;
}

// The count shown is always the present one, so it does not vanish each time
// row 1 is written.
void Device::ShowClockRow() {
  if (!DisplayGateOpen()) {
    return;
  }
  const CivilTime& p = clock_.Parts();
  front_.ShowRow0(FormatRow0(alarms_.AlarmCount(),
                             CivilTime{p.year, p.month, p.day, p.hour, p.minute, p.second, 0}));
}

void Device::BlankRow0Count() {
  if (DisplayGateOpen()) {
    front_.BlankRow0Count();
  }
}

// An index of 0 or less means there is no alarm to show, and clock mode shows none whatever the
// index. From 1 to kAlarmSlots the record is shown; a higher index leaves both rows as they are.
void Device::WriteRow1(int index) {
  if (index <= 0 || editors_.Modus() == kModeClock) {
    // The index decides before the mode does: the -1 passed on entering clock mode gives
    // kNoAlarmRow, while alarm 3 in clock mode gives kAlarmModeOffRow.
    front_.ShowRow1(index <= 0 ? kNoAlarmRow : kAlarmModeOffRow);
    editors_.ShowNoRecord();
    // In alarm entry the parts hold what the proposal decoded, not the clock.
    if (editors_.Modus() == kModeAlarmEntry) {
      clock_.DecodeDeviceTime();
    }
    ShowClockRow();
    return;
  }
  if (index > kAlarmSlots) {
    return;
  }
  const TAlarmRecord& r = alarms_.Record(static_cast<std::uint8_t>(index));
  const bool in_entry = editors_.Modus() == kModeAlarmEntry;
  // Has to come before the row is formatted, because the hour and minute below are read back from
  // editors_ and not from the record.
  editors_.ShowRecord(r, in_entry);
  const std::string mark =
      in_entry ? ("K" + std::to_string(r.Channel)).substr(0, kMarkLength) : "  ";
  front_.ShowRow1(
      FormatAlarmRow(mark, editors_.EditHour(), editors_.EditMinute(), alarms_.TextOf(r)));
}

void Device::ShowModeLed(std::uint8_t mode) {
  front_.ShowModeLed(mode);
}

void Device::ApplyLcdColors() {
  front_.ApplyLcdColors(settings_.Params());
}

void Device::ChooseModeLedColors() {
  front_.ChooseModeLedColors(settings_.Params().BkgColor);
}

void Device::FormPaint() {
  front_.MutableFace().menu_panel_visible = false;
  ApplyLcdColors();
  ChooseModeLedColors();
  if (shell_.FirstPaintPending()) {
    FirstPaintSetUp();
  }
  // Only the two running modes bring the tick back, and not under a covering window. The check
  // below comes after this, so it judges the tick as restored.
  if (!LcdCovered() && (editors_.Modus() == kModeClock || editors_.Modus() == kModeAlarm)) {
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
  switch (editors_.Modus()) {
    case kModeClock:
      front_.BlinkClockLed();
      break;
    case kModeAlarm: {
      const std::uint8_t ringing = alarms_.RingingAlarm();
      // The slot number is checked before it is used to look up a record. With nothing ringing, or
      // a slot outside 1 to kAlarmSlots, channel 0 is passed instead.
      const bool flashes = alarms_.AlarmRinging() && ringing >= 1 && ringing <= kAlarmSlots;
      front_.BlinkAlert(flashes ? alarms_.Record(ringing).Channel : 0);
      break;
    }
    case kModeSetClock:
    case kModeAlarmEntry:
      front_.BlinkEditor(editors_.Modus());
      break;
    default:
      break;
  }
}

}  // namespace tempolaris
