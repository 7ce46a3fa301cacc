// Setting the clock by hand on row 0: every up or down press becomes the
// device clock at once, because row 0 is written through WriteRow0.
#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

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
  editors_.SavedRow0 = front_.face.lcd.row0.substr(0, kLcdColumns);
  editors_.CursorCol = 3;
  editors_.CursorRow = kRowOfClock;
  PlaceCursor(editors_.CursorCol, kCursorWidth2);
  front_.face.cursor.top = kCursorTopRow0;
}

void Device::MoveClockCursor(int direction) {
  const FieldPlace* target = NeighbourField(editors_.CursorCol, editors_.CursorRow, direction);
  if (target == nullptr) {
    return;
  }
  editors_.CursorCol = static_cast<std::uint8_t>(target->first_column);
  PlaceCursor(editors_.CursorCol, target->bar_width);
}

void Device::StepClockField(int step) {
  switch (editors_.SelectedField) {
    case EditField::Hour:
      clock_.CurHour =
          static_cast<std::uint16_t>(StepAround(clock_.CurHour, step, 0, kLastHourOfDay));
      break;
    case EditField::Minute:
      clock_.CurMin =
          static_cast<std::uint16_t>(StepAround(clock_.CurMin, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Second:
      clock_.CurSec =
          static_cast<std::uint16_t>(StepAround(clock_.CurSec, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Day:
      clock_.CurDay =
          static_cast<std::uint16_t>(StepAround(clock_.CurDay, step, 1, kLastDayOfAnyMonth));
      break;
    case EditField::Month:
      clock_.CurMonth =
          static_cast<std::uint16_t>(StepAround(clock_.CurMonth, step, 1, kMonthsPerYear));
      break;
    case EditField::Year:
      clock_.CurYear = static_cast<std::uint16_t>(StepYear(clock_.CurYear, step));
      break;
    default:
      break;
  }
  WriteRow0(alarms_.AlarmCount(), clock_.CurYear, clock_.CurMonth, clock_.CurDay, clock_.CurHour,
            clock_.CurMin, clock_.CurSec);
}

// "OK": the set time stays, the PC clock no longer leads, and the mode in
// force before setting returns.
void Device::FinishClockSetting() {
  front_.face.pc_time_sync_checked = false;
  clock_.ClockSetByHand = true;
  editors_.Modus = editors_.PrevModus;
  DropImpossibleParts();
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.RestartTonePhase();
  clock_.LastHour = kNoHourSeen;
}

// A date the keys made that does not exist never reached the clock; the parts
// take the clock's time again so that no later row write tries it once more.
void Device::DropImpossibleParts() {
  DeviceTimeMs unused = 0;
  if (!EncodeCivilTime(CivilTime{clock_.CurYear, clock_.CurMonth, clock_.CurDay, clock_.CurHour,
                                 clock_.CurMin, clock_.CurSec, 0},
                       unused)) {
    clock_.DecodeDeviceTime();
  }
}

}  // namespace tempolaris
