// Setting the clock by hand on row 0: every up or down press becomes the
// device clock at once, because row 0 is written through WriteRow0.
#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {
namespace {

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
  CivilTime parts = clock_.Parts();
  switch (editors_.SelectedField) {
    case EditField::Hour:
      parts.hour = static_cast<std::uint16_t>(StepAround(parts.hour, step, 0, kLastHourOfDay));
      break;
    case EditField::Minute:
      parts.minute =
          static_cast<std::uint16_t>(StepAround(parts.minute, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Second:
      parts.second =
          static_cast<std::uint16_t>(StepAround(parts.second, step, 0, kLastMinuteOrSecond));
      break;
    case EditField::Day:
      parts.day = static_cast<std::uint16_t>(StepAround(parts.day, step, 1, kLastDayOfAnyMonth));
      break;
    case EditField::Month:
      parts.month = static_cast<std::uint16_t>(StepAround(parts.month, step, 1, kMonthsPerYear));
      break;
    case EditField::Year:
      parts.year = static_cast<std::uint16_t>(StepYear(parts.year, step));
      break;
    default:
      break;
  }
  clock_.TakeDecodedParts(parts);
  WriteRow0FromParts();
}

// "OK": the set time stays, the PC clock no longer leads, and the mode in
// force before setting returns.
void Device::FinishClockSetting() {
  clock_.SetByHand();
  front_.face.pc_time_sync_checked = false;
  editors_.Modus = editors_.PrevModus;
  DropImpossibleParts();
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.RestartTonePhase();
  clock_.ForgetHour();
}

// A date the keys made that does not exist never reached the clock; the parts
// take the clock's time again so that no later row write tries it once more.
void Device::DropImpossibleParts() {
  if (!clock_.PartsExist()) {
    clock_.DecodeDeviceTime();
  }
}

}  // namespace tempolaris
