// The four mode keys: one handler enters a mode, and a star marks the keys
// the mouse has touched.
#include <string>

#include "core/device/device.h"
#include "core/face/lcd_rows.h"

namespace tempolaris {

void Device::SpeedButton_Uhr_ModusClick(int tag) {
  editors_.EnterMode(tag);
  if (editors_.PrevModus() == kModeAlarmEntry) {
    LeaveAlarmEntry();
  }
  if (tag > 0) {
    front_.PressModeKey(tag);
  }
  // A fresh entry begun in alarm entry keeps what the last one changed.
  if (editors_.PrevModus() == kModeAlarmEntry && editors_.Modus() != kModeAlarmEntry) {
    PutBackUnconfirmedAlarms();
  }
  if (editors_.Modus() >= kModeSetClock) {
    WithdrawPlacedSound();
  }
  EnableAlarmKeys();
  front_.AllChannelLedsOff();
  ShowModeLed(editors_.Modus());
  if (editors_.Modus() == kModeClock) {
    TimerOf(TimerId::Cursorblinker).Enable();
    WriteRow1(-1);
    sounds_.ReleaseSecondTick();
    front_.RestartClockBlink();
  }
  if (editors_.Modus() == kModeAlarm) {
    front_.ShowCursor(false);
    sounds_.ReleaseSecondTick();
    if (alarms_.AlarmCount() == 0) {
      front_.ShowRow1(kNoAlarmRow);
      editors_.ShowNoRecord();
    }
  }
  if (editors_.PrevModus() == kModeSetClock) {
    LeaveClockSetting();
  }
  // The clock ran on while it was being set: its parts take its time of day
  // again before row 1 may write row 0 from them.
  clock_.TakeTimeOfDay(DecodeCivilTime(clock_.DeviceTime()));
  alarms_.ChooseNext(Moment());
  WriteRow1(alarms_.NextAlarm());
  if (editors_.Modus() == kModeClock || editors_.Modus() == kModeAlarm) {
    front_.ShowCursor(false);
  } else {
    TimerOf(TimerId::Cursorblinker).Enable();
    front_.ShowCursor(true);
    if (editors_.Modus() == kModeSetClock) {
      BeginClockSetting();
    } else {
      BeginAlarmEntry();
    }
  }
  SyncWithPcTime();
  RecordAlarmModeChange();
  PlaceComingTick();
}

// "Auswahl", "Löschen" and "OK" serve only the editors; a mode that edits the
// clock leaves the two alarm keys as they were.
void Device::EnableAlarmKeys() {
  switch (editors_.Modus()) {
    case kModeClock:
    case kModeAlarm:
      front_.EnableAlarmChoiceKeys(false);
      front_.EnableAlarmSetKey(false);
      break;
    case kModeSetClock:
      front_.EnableAlarmSetKey(true);
      break;
    case kModeAlarmEntry:
      front_.EnableAlarmChoiceKeys(true);
      front_.EnableAlarmSetKey(true);
      break;
    default:
      break;
  }
}

// With "Computerzeit übernehmen" the clock returns to the PC time; without it
// the set time stays and row 0 shows what it showed before setting began.
void Device::LeaveClockSetting() {
  if (clock_.FollowsPc()) {
    DecodePcTime();
    SetClockTo(clock_.Parts());
    ShowClockRow();
  } else {
    front_.ShowRow0(editors_.SavedRow0());
  }
}

void Device::SpeedButton_Uhr_ModusMouseMove(int mode) {
  front_.MarkModeKey(mode);
}

void Device::Panel2MouseMove() {
  front_.ClearModeKeyMarks();
}

}  // namespace tempolaris
