// The one-second clock tick, the choice of the next alarm, and the coupling
// of the device clock to the PC clock.
#include <algorithm>

#include "core/device.h"

namespace tempolaris {
namespace {

constexpr std::uint8_t kFirstEditorMode = kModeSetClock;
constexpr std::uint16_t kRefreshSecond = 59;
constexpr std::uint16_t kVersionHighlightHour = 20;
constexpr std::uint16_t kVersionHighlightSecond = 57;
// Up to this many missed seconds are replayed tick by tick; a longer gap
// (a suspended machine, a long stall) moves the clock in one step.
constexpr std::int64_t kMaxReplayedTicks = 5;
constexpr std::uint16_t kSyncWaitMs = 600;
constexpr char kSecondsTick[] = "RSECTICK";

}  // namespace

void Device::ClockTick() {
  const std::int64_t now = ports_.clock.ElapsedMs();
  // Rounded, so a timer that fires a little early still counts its second.
  const std::int64_t due = (now - tick_anchor_ms_ + kMsPerSecond / 2) / kMsPerSecond;
  if (due <= 0) {
    return;
  }
  tick_anchor_ms_ += due * kMsPerSecond;
  if (due > kMaxReplayedTicks) {
    JumpDeviceClock(due);
    return;
  }
  // Each replayed second sounds at its own instant, not at the timer's.
  for (std::int64_t i = due - 1; i >= 0; --i) {
    tick_due_ms_ = tick_anchor_ms_ - i * kMsPerSecond;
    Timer1Timer();
  }
}

// Gongs that fell inside the gap are not sounded late; alarms ring late or are
// reported missed.
void Device::JumpDeviceClock(std::int64_t seconds) {
  ClockMove move{DeviceTime, DeviceTime + seconds * kMsPerSecond, seconds * kMsPerSecond, 0};
  DeviceTime = move.to;
  if (FirstPaint) {
    return;
  }
  // The PC clock may have stepped while the machine slept: one move for both.
  if (FollowingPcClock()) {
    move.zone_skip_ms = TakePcTime();
    move.to = DeviceTime;
  }
  if (Modus < kFirstEditorMode) {
    DecodeDeviceTime();
    WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
    LastHour = static_cast<std::uint8_t>(CurHour);
  }
  NextAlarm = FindNextAlarm();
  if (Modus == kModeAlarm && !AlarmRinging) {
    WriteRow1(NextAlarm);
  }
  CatchUpPassedAlarms(move);
}

void Device::Timer1Timer() {
  DeviceTime += kMsPerSecond;
  // Before the first paint there is no mode yet: nothing to show or sound.
  if (FirstPaint) {
    return;
  }
  if (Modus < kFirstEditorMode) {
    // Each minute starts on the PC time, so a step of the PC clock or of
    // daylight saving acts before any alarm of that minute is tested.
    if (DecodeCivilTime(DeviceTime).second == 0) {
      SyncWithPcTime();
    }
    DecodeDeviceTime();
    WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec);
    if (!AlarmRinging && !GongPlaying && SecondTickOn && SoundReady()) {
      ports_.sound.Play(kSecondsTick, SoundInstant());
    }
    if (LastHour != CurHour) {
      LastHour = static_cast<std::uint8_t>(CurHour);
      if (CurMin == 0 && HourGongOn && !AlarmRinging && SoundReady()) {
        PlaySoundCuttingOff(GongSound());
        StartSecondsTickHold();
      }
      if (CurHour == kVersionHighlightHour) {
        face_.version_ii_color = CurMin == 0 && CurSec >= kVersionHighlightSecond
                                     ? kVersionIIHighlightColor
                                     : kVersionIIColor;
      }
    }
  }
  if (AlarmStartConditionHolds(NextAlarm)) {
    StartAlarm(NextAlarm, Today());
    return;
  }
  if (AlarmRinging) {
    RememberAlarmDueNow();
  }
  if (CurSec == kRefreshSecond) {
    TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  }
}

// The next alarm is not chosen while one rings; the one whose minute has come
// is remembered so that it rings once the present one has ended.
void Device::RememberAlarmDueNow() {
  if (Modus != kModeAlarm || (CurSec != kFirstStartSecond && CurSec != kLastStartSecond)) {
    return;
  }
  const std::uint8_t due = FindAlarmFrom(CurHour * 60 + CurMin);
  if (due == 0 || due == RingingAlarm || AlarmCount == 0 || Waiting(due)) {
    return;
  }
  if (CurHour * 60 + CurMin == AlarmTable[due].TimeSort && AlarmTable[due].IsSet &&
      !RangOn(due, Today())) {
    pending_alarms_.push_back({due, Today()});
  }
}

bool Device::AlarmStartConditionHolds(std::uint8_t index) const {
  return Modus == kModeAlarm && !AlarmRinging &&
         (CurSec == kFirstStartSecond || CurSec == kLastStartSecond) && AlarmCount > 0 &&
         index > 0 && index <= kAlarmSlots && CurHour * 60 + CurMin == AlarmTable[index].TimeSort &&
         AlarmTable[index].IsSet && !RangOn(index, Today());
}

void Device::StartAlarm(std::uint8_t index, std::int64_t day) {
  diary_.Rang(AlarmTable[index].TimeSort, day);
  AlarmTable[index].Triggered = 1;
  TonesLeft = Params.AnzAutoQuit * 2;
  RingingAlarm = index;
  AlarmRinging = true;
  ringing_start_minute_ = DeviceTime / kMsPerMinute;
  TimerOf(TimerId::AlarmInterval).Enable();
  TimerOf(TimerId::Cursorblinker).Enable();
  if (TaskbarState == 2) {
    ports_.window.RestoreFromTaskbar();
    TaskbarState = 3;
  } else {
    ports_.window.BringToFront();
  }
  ShowRingingNotice(index, day);
  ReportIfSilent(index, day);
  SaveAlarmDates();
}

// A remembered alarm starts as soon as the sequence before it has ended.
void Device::StartPendingAlarm() {
  while (!pending_alarms_.empty() && !AlarmRinging) {
    const WaitingAlarm next = pending_alarms_.front();
    pending_alarms_.erase(pending_alarms_.begin());
    if (Modus != kModeAlarm || next.slot == 0 || next.slot > kAlarmSlots) {
      continue;
    }
    const TAlarmRecord& r = AlarmTable[next.slot];
    if (r.IsSet && r.Active == 1 && !r.Triggered && !RangOn(next.slot, next.day)) {
      NextAlarm = next.slot;
      WriteRow1(NextAlarm);
      StartAlarm(next.slot, next.day);
    }
  }
}

void Device::Timer_AnzeigeAktualisierenTimer() {
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  if (Modus == kModeAlarm && !AlarmRinging) {
    NextAlarm = FindNextAlarm();
    WriteRow1(NextAlarm);
  }
  SyncWithPcTime();
}

void Device::Timer3Timer() {
  TimerOf(TimerId::Timer3).Disable();
  GongPlaying = false;
}

bool Device::FollowingPcClock() const {
  return (Modus == kModeClock || Modus == kModeAlarm) && face_.pc_time_sync_checked;
}

void Device::SyncWithPcTime() {
  if (FollowingPcClock()) {
    ClockMove move{DeviceTime, DeviceTime, 0, 0};
    move.zone_skip_ms = TakePcTime();
    move.to = DeviceTime;
    AfterClockMove(move);
  }
}

std::int64_t Device::TakePcTime() {
  // One reading, so the parts and the clock agree to the millisecond.
  const CivilTime now = ports_.clock.PcNow();
  const std::int32_t offset = ports_.clock.PcUtcOffsetSeconds();
  const std::int64_t zone_step = pc_offset_known_ ? (offset - pc_utc_offset_s_) * kMsPerSecond : 0;
  pc_utc_offset_s_ = offset;
  pc_offset_known_ = true;
  TakeDecodedParts(now);
  EncodeCivilTime(now, DeviceTime);
  return zone_step;
}

// Taking the PC time over moves the clock as a step of the PC clock does.
void Device::Computerzeituebernehmen1Click() {
  const DeviceTimeMs before = DeviceTime;
  DecodePcTime();
  face_.pc_time_sync_checked = !face_.pc_time_sync_checked;
  if (face_.pc_time_sync_checked) {
    DecodePcTime();
    ClockSetByHand = false;
    pc_utc_offset_s_ = ports_.clock.PcUtcOffsetSeconds();
    pc_offset_known_ = true;
  } else {
    CurHour = CurMin = CurSec = 0;
    pc_offset_known_ = false;
  }
  if (!WriteRow0(AlarmCount, CurYear, CurMonth, CurDay, CurHour, CurMin, CurSec)) {
    return;
  }
  NextAlarm = FindNextAlarm();
  WriteRow1(NextAlarm);
  if (face_.pc_time_sync_checked) {
    CatchUpPassedAlarms(ClockMove{before, DeviceTime, 0, 0});
  }
  WaitMs(kSyncWaitMs);
  face_.menu_panel_visible = false;
}

void Device::Sekundentickein1Click() {
  SecondTickOn = SecondTickSaved = true;
}

void Device::Sekundentickaus1Click() {
  SecondTickOn = SecondTickSaved = false;
}

}  // namespace tempolaris
