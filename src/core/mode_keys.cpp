// The four mode keys: one handler enters a mode, and a star marks the keys
// the mouse has touched.
#include <string>

#include "core/device.h"
#include "core/lcd_rows.h"

namespace tempolaris {
namespace {

const std::string kHoverStar = "*";

struct AlarmKeyEnabling {
  bool choose;
  bool remove;
  bool set;
};

}  // namespace

void Device::SpeedButton_Uhr_ModusClick(int tag) {
  ++mode_entries_;
  PrevModus = Modus;
  if (PrevModus == kModeAlarmEntry) {
    LeaveAlarmEntry();
  } else if (PrevModus == kModeSetClock) {
    DropImpossibleParts();
  }
  if (tag > 0) {
    Modus = static_cast<std::uint8_t>(tag);
    face_.pressed_mode_key = tag;
  }
  EnableAlarmKeys();
  AllChannelLedsOff();
  ShowModeLed(Modus);
  if (Modus == kModeClock) {
    TimerOf(TimerId::Cursorblinker).Enable();
    WriteRow1(-1);
    GongPlaying = false;
    Mode1BlinkPhase = false;
  }
  if (Modus == kModeAlarm) {
    face_.cursor.visible = false;
    GongPlaying = false;
    if (AlarmCount == 0) {
      face_.lcd.row1 = kNoAlarmRow;
    }
  }
  if (PrevModus == kModeSetClock) {
    LeaveClockSetting();
  }
  AlarmCount = CountSetAlarms();
  NextAlarm = FindNextAlarm();
  WriteRow1(NextAlarm);
  if (Modus == kModeClock || Modus == kModeAlarm) {
    face_.cursor.visible = false;
  } else {
    TimerOf(TimerId::Cursorblinker).Enable();
    face_.cursor.visible = true;
    if (Modus == kModeSetClock) {
      BeginClockSetting();
    } else {
      BeginAlarmEntry();
    }
  }
  SyncWithPcTime();
  RecordAlarmModeChange();
}

// "Auswahl", "Löschen" and "OK" serve only the editors; a mode that edits the
// clock leaves the two alarm keys as they were.
void Device::EnableAlarmKeys() {
  switch (Modus) {
    case kModeClock:
    case kModeAlarm:
      face_.alarm_choose_enabled = face_.alarm_delete_enabled = face_.alarm_set_enabled = false;
      break;
    case kModeSetClock:
      face_.alarm_set_enabled = true;
      break;
    case kModeAlarmEntry:
      face_.alarm_choose_enabled = face_.alarm_delete_enabled = face_.alarm_set_enabled = true;
      break;
    default:
      break;
  }
}

// With "Computerzeit übernehmen" the clock returns to the PC time; without it
// the set time stays and row 0 shows what it showed before setting began.
void Device::LeaveClockSetting() {
  if (face_.pc_time_sync_checked) {
    DecodePcTime();
    WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
  } else {
    face_.lcd.row0 = SavedRow0;
  }
}

void Device::SpeedButton_Uhr_ModusMouseMove(int mode) {
  if (mode >= 1 && mode <= kModeCount) {
    face_.mode_key_captions[mode] = kHoverStar;
  }
}

void Device::Panel2MouseMove() {
  for (std::string& caption : face_.mode_key_captions) {
    caption.clear();
  }
}

}  // namespace tempolaris
