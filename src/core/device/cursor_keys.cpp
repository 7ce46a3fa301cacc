// The four cursor keys and the set key "OK", shared by the clock-setting and
// the alarm-entry editor; each editor's own moves and steps live with it.
#include <array>

#include "core/device/device.h"
#include "core/editors/edit_fields.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {

void Device::SelectField(int column, int row) {
  editors_.SelectedField = EditField::None;
  if (const FieldPlace* place = FieldAt(column, row)) {
    editors_.SelectedField = place->field;
  }
}

void Device::BitBtn_Cursor_leftClick() {
  editors_.CursorKeyUsed = true;
  if (editors_.CursorCol > 0) {
    MoveCursor(-1);
  }
  SelectField(editors_.CursorCol, editors_.CursorRow);
}

void Device::BitBtn_Cursor_rightClick() {
  editors_.CursorKeyUsed = true;
  if (front_.face.cursor.left < kCursorLeft0 + kColumnPitch * kLcdColumns) {
    MoveCursor(+1);
  }
  SelectField(editors_.CursorCol, editors_.CursorRow);
}

void Device::MoveCursor(int direction) {
  if (editors_.Modus == kModeSetClock && editors_.CursorRow == kRowOfClock) {
    MoveClockCursor(direction);
  } else if (editors_.Modus == kModeAlarmEntry && editors_.CursorRow == kRowOfAlarm) {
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
  if (editors_.Modus == kModeClock || editors_.Modus == kModeAlarm) {
    return;
  }
  editors_.CursorKeyUsed = true;
  SelectField(editors_.CursorCol, editors_.CursorRow);
  if (editors_.CursorRow == kRowOfClock) {
    StepClockField(direction);
  } else {
    StepAlarmField(direction);
  }
}

// A second press while the key still waits would store a record that the
// first press has already sorted away; the key finishes its work first.
void Device::Button_AlarmSetClick() {
  if (editors_.set_key_busy) {
    return;
  }
  editors_.set_key_busy = true;
  if (editors_.Modus == kModeSetClock) {
    FinishClockSetting();
  }
  if (editors_.Modus == kModeAlarmEntry && !ports_.window.QuitRequested()) {
    FinishAlarmEntry();
  }
  editors_.set_key_busy = false;
}

}  // namespace tempolaris
