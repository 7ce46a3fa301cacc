// The four cursor keys and the set key "OK", shared by the clock-setting and
// the alarm-entry editor; each editor's own steps live with it.
#include "core/device/device.h"
#include "core/editors/edit_fields.h"

namespace tempolaris {
namespace {

const char kNoChannelError[] =
    "In Zeile 2 steht kein Alarm mit Kanal, daher kann der Cursor nicht weiter.";

}  // namespace

void Device::BitBtn_Cursor_leftClick() {
  MoveCursor(-1);
}

void Device::BitBtn_Cursor_rightClick() {
  MoveCursor(+1);
}

void Device::MoveCursor(int direction) {
  switch (editors_.MoveCursor(direction)) {
    case ModeEditors::CursorMove::NoChannel:
      ports_.window.ShowError(kNoChannelError);
      return;
    case ModeEditors::CursorMove::Placed:
      // In alarm entry the channel's LED shows while the cursor is on it.
      if (editors_.Modus() == kModeAlarmEntry) {
        if (editors_.CursorCol() == 0) {
          front_.ChannelLedOn(editors_.EditChannel());
        } else {
          front_.AllChannelLedsOff();
        }
      }
      front_.PlaceCursor(editors_.CursorCol(), editors_.CursorWidth());
      return;
    case ModeEditors::CursorMove::None:
      return;
  }
}

void Device::BitBtn_Cursor_upClick() {
  StepSelectedField(+1);
}

void Device::BitBtn_Cursor_downClick() {
  StepSelectedField(-1);
}

void Device::StepSelectedField(int direction) {
  if (!editors_.TakeStepKey()) {
    return;
  }
  if (editors_.CursorRow() == kRowOfClock) {
    StepClockField(direction);
  } else {
    StepAlarmField(direction);
  }
}

// A second press while the key still waits would store a record that the
// first press has already sorted away; the key finishes its work first.
void Device::Button_AlarmSetClick() {
  if (!editors_.TakeSetKey()) {
    return;
  }
  if (editors_.Modus() == kModeSetClock) {
    FinishClockSetting();
  }
  if (editors_.Modus() == kModeAlarmEntry && !ports_.window.QuitRequested()) {
    FinishAlarmEntry();
  }
  editors_.ReleaseSetKey();
}

}  // namespace tempolaris
