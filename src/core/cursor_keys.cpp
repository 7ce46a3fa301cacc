// The four cursor keys and the set key "OK", shared by the clock-setting and
// the alarm-entry editor; each editor's own moves and steps live with it.
#include <array>

#include "core/device.h"
#include "core/edit_fields.h"
#include "core/lcd_rows.h"

namespace tempolaris {

void Device::SelectField(int column, int row) {
  SelectedField = EditField::None;
  if (const FieldPlace* place = FieldAt(column, row)) {
    SelectedField = place->field;
  }
}

void Device::BitBtn_Cursor_leftClick() {
  CursorKeyUsed = true;
  if (CursorCol > 0) {
    MoveCursor(-1);
  }
  SelectField(CursorCol, CursorRow);
}

void Device::BitBtn_Cursor_rightClick() {
  CursorKeyUsed = true;
  if (face_.cursor.left < kCursorLeft0 + kColumnPitch * kLcdColumns) {
    MoveCursor(+1);
  }
  SelectField(CursorCol, CursorRow);
}

void Device::MoveCursor(int direction) {
  if (Modus == kModeSetClock && CursorRow == kRowOfClock) {
    MoveClockCursor(direction);
  } else if (Modus == kModeAlarmEntry && CursorRow == kRowOfAlarm) {
    MoveAlarmCursor(direction);
  }
}

void Device::BitBtn_Cursor_upClick() {
  StepSelectedField(+1);
}

void Device::BitBtn_Cursor_downClick() {
  StepSelectedField(-1);
}

void Device::StepSelectedField(int direction) {
  if (Modus == kModeClock || Modus == kModeAlarm) {
    return;
  }
  CursorKeyUsed = true;
  SelectField(CursorCol, CursorRow);
  if (CursorRow == kRowOfClock) {
    StepClockField(direction);
  } else {
    StepAlarmField(direction);
  }
}

// A second press while the key still waits would store a record that the
// first press has already sorted away; the key finishes its work first.
void Device::Button_AlarmSetClick() {
  if (set_key_busy_) {
    return;
  }
  set_key_busy_ = true;
  if (Modus == kModeSetClock) {
    FinishClockSetting();
  }
  if (Modus == kModeAlarmEntry && !ports_.window.QuitRequested()) {
    FinishAlarmEntry();
  }
  set_key_busy_ = false;
}

}  // namespace tempolaris
