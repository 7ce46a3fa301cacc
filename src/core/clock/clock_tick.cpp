// The one-second clock tick, the choice of the next alarm, and the coupling
// of the device clock to the PC clock.
#include <algorithm>

#include "core/device/device.h"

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
  const std::int64_t due = (now - clock_.tick_anchor_ms + kMsPerSecond / 2) / kMsPerSecond;
  if (due <= 0) {
    return;
  }
  clock_.tick_anchor_ms += due * kMsPerSecond;
  if (due > kMaxReplayedTicks) {
    JumpDeviceClock(due);
    return;
  }
  // Each replayed second sounds at its own instant, not at the timer's.
  for (std::int64_t i = due - 1; i >= 0; --i) {
    clock_.tick_due_ms = clock_.tick_anchor_ms - i * kMsPerSecond;
    Timer1Timer();
  }
}

// Gongs that fell inside the gap are not sounded late; alarms ring late or are
// reported missed.
void Device::JumpDeviceClock(std::int64_t seconds) {
  ClockMove move{clock_.DeviceTime, clock_.DeviceTime + seconds * kMsPerSecond,
                 seconds * kMsPerSecond, 0};
  clock_.DeviceTime = move.to;
  clock_.second_instant_ms = clock_.tick_anchor_ms;
  if (shell_.FirstPaint) {
    return;
  }
  // The PC clock may have stepped while the machine slept: one move for both.
  if (FollowingPcClock()) {
    move.zone_skip_ms = TakePcTime();
    move.to = clock_.DeviceTime;
  }
  if (editors_.Modus < kFirstEditorMode) {
    clock_.DecodeDeviceTime();
    WriteRow0(alarms_.AlarmCount, clock_.CurYear, clock_.CurMonth, clock_.CurDay, clock_.CurHour,
              clock_.CurMin, clock_.CurSec);
    clock_.LastHour = static_cast<std::uint8_t>(clock_.CurHour);
  }
  alarms_.NextAlarm = FindNextAlarm();
  if (editors_.Modus == kModeAlarm && !alarms_.AlarmRinging) {
    WriteRow1(alarms_.NextAlarm);
  }
  CatchUpPassedAlarms(move);
}

void Device::Timer1Timer() {
  clock_.DeviceTime += kMsPerSecond;
  clock_.second_instant_ms = clock_.tick_due_ms.value_or(clock_.tick_anchor_ms);
  // Before the first paint there is no mode yet: nothing to show or sound.
  if (shell_.FirstPaint) {
    return;
  }
  if (editors_.Modus < kFirstEditorMode) {
    // Each minute starts on the PC time, so a step of the PC clock or of
    // daylight saving acts before any alarm of that minute is tested.
    if (DecodeCivilTime(clock_.DeviceTime).second == 0) {
      SyncWithPcTime();
    }
    clock_.DecodeDeviceTime();
    WriteRow0(alarms_.AlarmCount, clock_.CurYear, clock_.CurMonth, clock_.CurDay, clock_.CurHour,
              clock_.CurMin, clock_.CurSec);
    if (!alarms_.AlarmRinging && !sounds_.GongPlaying && sounds_.SecondTickOn && SoundReady()) {
      ports_.sound.Play(kSecondsTick, SoundInstant());
    }
    if (clock_.LastHour != clock_.CurHour) {
      clock_.LastHour = static_cast<std::uint8_t>(clock_.CurHour);
      if (clock_.CurMin == 0 && sounds_.HourGongOn && !alarms_.AlarmRinging && SoundReady()) {
        PlaySoundCuttingOff(GongSound());
        StartSecondsTickHold();
      }
      if (clock_.CurHour == kVersionHighlightHour) {
        front_.face.version_ii_color =
            clock_.CurMin == 0 && clock_.CurSec >= kVersionHighlightSecond
                ? kVersionIIHighlightColor
                : kVersionIIColor;
      }
    }
  }
  if (AlarmStartConditionHolds(alarms_.NextAlarm)) {
    StartAlarm(alarms_.NextAlarm, clock_.Today());
    return;
  }
  if (alarms_.AlarmRinging) {
    RememberAlarmDueNow();
  }
  if (clock_.CurSec == kRefreshSecond) {
    TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  }
}

// The next alarm is not chosen while one rings; every other alarm whose
// minute has come, another of the ringing one's minute too, is remembered so
// that it rings once the present one has ended.
void Device::RememberAlarmDueNow() {
  if (editors_.Modus != kModeAlarm || alarms_.AlarmCount == 0 ||
      (clock_.CurSec != kFirstStartSecond && clock_.CurSec != kLastStartSecond)) {
    return;
  }
  const std::int32_t now_minute = clock_.CurHour * 60 + clock_.CurMin;
  for (int i = 1; i <= std::min<int>(alarms_.AlarmCount, kAlarmSlots); ++i) {
    const auto due = static_cast<std::uint8_t>(i);
    const TAlarmRecord& r = alarms_.AlarmTable[due];
    if (r.TimeSort == now_minute && r.IsSet && r.Active == 1 && !r.Triggered &&
        due != alarms_.RingingAlarm && !alarms_.Waiting(due) &&
        !alarms_.RangOn(due, clock_.Today())) {
      alarms_.pending.push_back({due, clock_.Today()});
    }
  }
}

bool Device::AlarmStartConditionHolds(std::uint8_t index) const {
  return editors_.Modus == kModeAlarm && !alarms_.AlarmRinging &&
         (clock_.CurSec == kFirstStartSecond || clock_.CurSec == kLastStartSecond) &&
         alarms_.AlarmCount > 0 && index > 0 && index <= kAlarmSlots &&
         clock_.CurHour * 60 + clock_.CurMin == alarms_.AlarmTable[index].TimeSort &&
         alarms_.AlarmTable[index].IsSet && !alarms_.RangOn(index, clock_.Today());
}

void Device::StartAlarm(std::uint8_t index, std::int64_t day) {
  alarms_.MarkRang(index, day);
  alarms_.AlarmTable[index].Triggered = 1;
  alarms_.TonesLeft = settings_.Params.AnzAutoQuit * 2;
  alarms_.RingingAlarm = index;
  alarms_.AlarmRinging = true;
  alarms_.ringing_start_minute = clock_.DeviceTime / kMsPerMinute;
  JournalRingingStarted(index, day);
  TimerOf(TimerId::AlarmInterval).Enable();
  TimerOf(TimerId::Cursorblinker).Enable();
  if (shell_.TaskbarState == 2) {
    ports_.window.RestoreFromTaskbar();
    shell_.TaskbarState = 3;
  } else {
    ports_.window.BringToFront();
  }
  ShowRingingNotice(index, day);
  SaveAlarmDates();
}

// A remembered alarm starts as soon as the sequence before it has ended.
void Device::StartPendingAlarm() {
  while (!alarms_.pending.empty() && !alarms_.AlarmRinging) {
    const AlarmBook::WaitingAlarm next = alarms_.pending.front();
    alarms_.pending.erase(alarms_.pending.begin());
    if (editors_.Modus != kModeAlarm || next.slot == 0 || next.slot > kAlarmSlots) {
      continue;
    }
    const TAlarmRecord& r = alarms_.AlarmTable[next.slot];
    if (r.IsSet && r.Active == 1 && !r.Triggered && !alarms_.RangOn(next.slot, next.day)) {
      alarms_.NextAlarm = next.slot;
      WriteRow1(alarms_.NextAlarm);
      StartAlarm(next.slot, next.day);
    }
  }
}

void Device::Timer_AnzeigeAktualisierenTimer() {
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  if (editors_.Modus == kModeAlarm && !alarms_.AlarmRinging) {
    alarms_.NextAlarm = FindNextAlarm();
    WriteRow1(alarms_.NextAlarm);
  }
  SyncWithPcTime();
}

void Device::Timer3Timer() {
  TimerOf(TimerId::Timer3).Disable();
  sounds_.GongPlaying = false;
}

bool Device::FollowingPcClock() const {
  return (editors_.Modus == kModeClock || editors_.Modus == kModeAlarm) &&
         front_.face.pc_time_sync_checked;
}

void Device::SyncWithPcTime() {
  if (FollowingPcClock()) {
    ClockMove move{clock_.DeviceTime, clock_.DeviceTime, 0, 0};
    move.zone_skip_ms = TakePcTime();
    move.to = clock_.DeviceTime;
    AfterClockMove(move);
  }
}

// The PC time is read back to the instant the clock stands for, its last
// tick: taken between ticks or in a tick replayed late, the reading would
// already hold a second that the next tick counts again.
std::int64_t Device::TakePcTime() {
  const CivilTime now = ports_.clock.PcNow();
  const std::int64_t since_tick =
      std::max<std::int64_t>(0, ports_.clock.ElapsedMs() - clock_.second_instant_ms);
  const std::int32_t offset = ports_.clock.PcUtcOffsetSeconds();
  const std::int64_t zone_step =
      clock_.pc_offset_known ? (offset - clock_.pc_utc_offset_s) * kMsPerSecond : 0;
  clock_.pc_utc_offset_s = offset;
  clock_.pc_offset_known = true;
  DeviceTimeMs pc_ms = 0;
  EncodeCivilTime(now, pc_ms);
  clock_.DeviceTime = pc_ms - since_tick;
  clock_.DecodeDeviceTime();
  return zone_step;
}

// Taking the PC time over moves the clock as a step of the PC clock does.
void Device::Computerzeituebernehmen1Click() {
  const DeviceTimeMs before = clock_.DeviceTime;
  DecodePcTime();
  front_.face.pc_time_sync_checked = !front_.face.pc_time_sync_checked;
  if (front_.face.pc_time_sync_checked) {
    DecodePcTime();
    clock_.ClockSetByHand = false;
    clock_.pc_utc_offset_s = ports_.clock.PcUtcOffsetSeconds();
    clock_.pc_offset_known = true;
  } else {
    clock_.CurHour = clock_.CurMin = clock_.CurSec = 0;
    clock_.pc_offset_known = false;
  }
  if (!WriteRow0(alarms_.AlarmCount, clock_.CurYear, clock_.CurMonth, clock_.CurDay, clock_.CurHour,
                 clock_.CurMin, clock_.CurSec)) {
    return;
  }
  alarms_.NextAlarm = FindNextAlarm();
  WriteRow1(alarms_.NextAlarm);
  if (front_.face.pc_time_sync_checked) {
    CatchUpPassedAlarms(ClockMove{before, clock_.DeviceTime, 0, 0});
  }
  WaitMs(kSyncWaitMs);
  front_.face.menu_panel_visible = false;
}

void Device::Sekundentickein1Click() {
  sounds_.SecondTickOn = sounds_.SecondTickSaved = true;
}

void Device::Sekundentickaus1Click() {
  sounds_.SecondTickOn = sounds_.SecondTickSaved = false;
}

}  // namespace tempolaris
