// Setting the clock by hand on row 0: every up or down press becomes the
// device clock at once, because row 0 is written through WriteRow0.
#include "core/device.h"
#include "core/edit_fields.h"
#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

constexpr int kLastHourOfDay = 23;
constexpr int kLastMinuteOrSecond = 59;
// The editor knows no month lengths: WriteRow0 refuses a day that does not exist.
constexpr int kLastDayOfAnyMonth = 31;
constexpr int kMonthsPerYear = 12;
constexpr int kFirstYear = 2006;
constexpr int kLastYear = 2100;

// Downwards the year stops at the first one; upwards it starts over there
// only past the last, so a PC year before the first still counts up.
int StepYear(int year, int step) {
  const int stepped = year + step;
  if (step > 0) {
    return stepped > kLastYear ? kFirstYear : stepped;
  }
  return stepped < kFirstYear ? kFirstYear : stepped;
}

}  // namespace

void Device::BeginClockSetting() {
  SavedRow0 = face_.lcd.row0.substr(0, kLcdColumns);
  CursorCol = 3;
  CursorRow = kRowOfClock;
  PlaceCursor(CursorCol, kCursorWidth2);
  face_.cursor.top = kCursorTopRow0;
}

void Device::MoveClockCursor(int direction) {
  const FieldPlace* target = NeighbourField(CursorCol, CursorRow, direction);
  if (target == nullptr) {
    return;
  }
  CursorCol = static_cast<std::uint8_t>(target->first_column);
  PlaceCursor(CursorCol, target->bar_width);
}

void Device::StepClockField(int step) {
  switch (SelectedField) {
    case EditField::Hour:
      CurHour = static_cast<std::uint16_t>(StepAround(CurHour, step, 0, kLastHourOfDay));
      break;
    case EditField::Minute:
      CurMin = static_cast<std::uint16_t>(StepAround(CurMin, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Second:
      CurSec = static_cast<std::uint16_t>(StepAround(CurSec, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Day:
      CurDay = static_cast<std::uint16_t>(StepAround(CurDay, step, 1, kLastDayOfAnyMonth));
      break;
    case EditField::Month:
      CurMonth = static_cast<std::uint16_t>(StepAround(CurMonth, step, 1, kMonthsPerYear));
      break;
    case EditField::Year:
      CurYear = static_cast<std::uint16_t>(StepYear(CurYear, step));
      break;
    default:
      break;
  }
  WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
}

// "OK": the set time stays, the PC clock no longer leads, and the mode in
// force before setting returns.
void Device::FinishClockSetting() {
  face_.pc_time_sync_checked = false;
  ClockSetByHand = true;
  Modus = PrevModus;
  DropImpossibleParts();
  SpeedButton_Uhr_ModusClick(kReenterMode);
  TonePhase = true;
  LastHour = kNoHourSeen;
}

// A date the keys made that does not exist never reached the clock; the parts
// take the clock's time again so that no later row write tries it once more.
void Device::DropImpossibleParts() {
  DeviceTimeMs unused = 0;
  if (!EncodeCivilTime(CivilTime{CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec, 0}, unused)) {
    DecodeDeviceTime();
  }
}

}  // namespace tempolaris
