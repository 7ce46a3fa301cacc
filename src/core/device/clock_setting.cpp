// Setting the clock by hand on row 0: every up or down press becomes the
// device clock at once.
#include "core/device/device.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {

void Device::BeginClockSetting() {
  editors_.BeginClockSetting(clock_.Parts(), front_.Row0());
  front_.PlaceCursor(editors_.CursorCol(), editors_.CursorWidth());
  front_.PlaceCursorOnRow(editors_.CursorRow());
}

// A value that names no existing date stays on the editor: the clock and
// row 0 keep the last valid one until the keys make it valid.
void Device::StepClockField(int step) {
  editors_.StepClockField(step);
  if (SetClockTo(editors_.ClockValues())) {
    ShowClockRow();
  }
}

// "OK": the set time stays, the PC clock no longer leads, and the mode in
// force before setting returns.
void Device::FinishClockSetting() {
  clock_.SetByHand();
  front_.MutableFace().pc_time_sync_checked = false;
  editors_.ReturnToMode(editors_.PrevModus());
  SpeedButton_Uhr_ModusClick(kReenterMode);
  alarms_.RestartTonePhase();
  clock_.ForgetHour();
}

}  // namespace tempolaris
