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
constexpr std::uint16_t kSyncWaitMs = 600;
constexpr char kSecondsTick[] = "RSECTICK";

}  // namespace

void Device::ClockTick() {
  const DeviceClock::Due due = clock_.TakeDue(ports_.clock.ElapsedMs());
  if (due.jump) {
    JumpDeviceClock(due.seconds);
    return;
  }
  // Each replayed second sounds at its own instant, not at the timer's.
  for (std::int64_t i = due.seconds - 1; i >= 0; --i) {
    clock_.StandFor(clock_.ReplayedInstant(i));
    Timer1Timer();
  }
  PlaceComingTick();
}

// Wherever the tick may sound again (the hold over, the first paint, the tick
// switched on), the coming one is handed ahead too: played at its occasion
// instead, it would start a buffer late and stand apart from the ticks after.
void Device::PlaceComingTick() {
  const std::int64_t coming = clock_.ComingTick();
  if (SecondsTickWanted() && !sounds_.PlacedAt(coming)) {
    PlaceSound(kSecondsTick, coming, SoundKind::EverySecond);
  }
}

// Gongs that fell inside the gap are not sounded late; alarms ring late or are
// reported missed.
void Device::JumpDeviceClock(std::int64_t seconds) {
  ClockMove move = clock_.Jump(seconds);
  if (shell_.FirstPaintPending()) {
    return;
  }
  // The PC clock may have stepped while the machine slept: one move for both.
  if (FollowingPcClock()) {
    move.zone_skip_ms = TakePcTime();
    move.to = clock_.DeviceTime();
  }
  if (editors_.Modus() < kFirstEditorMode) {
    clock_.DecodeDeviceTime();
    ShowClockRow();
    clock_.SeeHour();
  }
  alarms_.ChooseNext(Moment());
  if (editors_.Modus() == kModeAlarm && !alarms_.AlarmRinging()) {
    WriteRow1(alarms_.NextAlarm());
  }
  CatchUpPassedAlarms(move);
}

void Device::Timer1Timer() {
  clock_.CountSecond();
  // Before the first paint there is no mode yet: nothing to show or sound.
  if (shell_.FirstPaintPending()) {
    return;
  }
  if (editors_.Modus() < kFirstEditorMode) {
    // Each minute starts on the PC time, so a step of the PC clock or of
    // daylight saving acts before any alarm of that minute is tested.
    if (DecodeCivilTime(clock_.DeviceTime()).second == 0) {
      SyncWithPcTime();
    }
    clock_.DecodeDeviceTime();
    ShowClockRow();
    if (SecondsTickWanted() && !PlacedAhead(SoundInstant())) {
      ports_.sound.Play(kSecondsTick, SoundInstant(), SoundKind::EverySecond);
    }
    if (clock_.NewHourBegun()) {
      if (clock_.CurMin() == 0 && sounds_.HourGongOn() && !alarms_.AlarmRinging() && SoundReady()) {
        PlaySoundCuttingOff(sounds_.HourGong(settings_.Params()));
        StartSecondsTickHold();
      }
      if (clock_.CurHour() == kVersionHighlightHour) {
        front_.MutableFace().version_ii_color =
            clock_.CurMin() == 0 && clock_.CurSec() >= kVersionHighlightSecond
                ? kVersionIIHighlightColor
                : kVersionIIColor;
      }
    }
  }
  if (editors_.Modus() == kModeAlarm && alarms_.MayStart(alarms_.NextAlarm(), Moment())) {
    StartAlarm(alarms_.NextAlarm(), clock_.Today());
    return;
  }
  if (alarms_.AlarmRinging() && editors_.Modus() == kModeAlarm) {
    alarms_.RememberDueNow(Moment());
  }
  if (clock_.CurSec() == kRefreshSecond) {
    TimerOf(TimerId::AnzeigeAktualisieren).Enable();
  }
}

void Device::StartAlarm(std::uint8_t index, std::int64_t day) {
  alarms_.Start(index, day, settings_.Params().AnzAutoQuit * 2, Moment());
  JournalRingingStarted(index, day);
  TimerOf(TimerId::AlarmInterval).Enable();
  WithdrawPlacedSound();
  PlaceNextTone();
  TimerOf(TimerId::Cursorblinker).Enable();
  if (shell_.FetchForAlarm()) {
    ports_.window.RestoreFromTaskbar();
  } else {
    ports_.window.BringToFront();
  }
  ShowRingingNotice(index, day);
  SaveAlarmDates();
}

// A waiting alarm starts as soon as the sequence before it has ended.
void Device::StartPendingAlarm() {
  while (const std::optional<AlarmBook::WaitingAlarm> next =
             alarms_.TakeWaiting(editors_.Modus() == kModeAlarm)) {
    WriteRow1(next->slot);
    StartAlarm(next->slot, next->day);
  }
}

void Device::Timer_AnzeigeAktualisierenTimer() {
  TimerOf(TimerId::AnzeigeAktualisieren).Disable();
  if (editors_.Modus() == kModeAlarm && !alarms_.AlarmRinging()) {
    alarms_.ChooseNext(Moment());
    WriteRow1(alarms_.NextAlarm());
  }
  SyncWithPcTime();
}

void Device::Timer3Timer() {
  TimerOf(TimerId::Timer3).Disable();
  sounds_.ReleaseSecondTick();
  PlaceComingTick();
}

// Setting the clock or entering an alarm suspends the following.
bool Device::FollowingPcClock() const {
  return (editors_.Modus() == kModeClock || editors_.Modus() == kModeAlarm) && clock_.FollowsPc();
}

void Device::SyncWithPcTime() {
  if (FollowingPcClock()) {
    ClockMove move{clock_.DeviceTime(), clock_.DeviceTime(), 0, 0};
    move.zone_skip_ms = TakePcTime();
    move.to = clock_.DeviceTime();
    AfterClockMove(move);
  }
}

std::int64_t Device::TakePcTime() {
  const CivilTime now = ports_.clock.PcNow();
  const std::int64_t elapsed = ports_.clock.ElapsedMs();
  return clock_.TakePcTime(now, elapsed, ports_.clock.PcUtcOffsetSeconds());
}

// Taking the PC time over moves the clock as a step of the PC clock does.
void Device::Computerzeituebernehmen1Click() {
  const DeviceTimeMs before = clock_.DeviceTime();
  DecodePcTime();
  const bool follow = !clock_.FollowsPc();
  if (follow) {
    DecodePcTime();
    clock_.FollowPc(true, ports_.clock.PcUtcOffsetSeconds());
  } else {
    clock_.ZeroTimeOfDay();
    clock_.FollowPc(false, 0);
  }
  front_.MutableFace().pc_time_sync_checked = follow;
  if (!SetClockTo(clock_.Parts())) {
    return;
  }
  ShowClockRow();
  alarms_.ChooseNext(Moment());
  WriteRow1(alarms_.NextAlarm());
  if (follow) {
    CatchUpPassedAlarms(ClockMove{before, clock_.DeviceTime(), 0, 0});
  }
  WaitMs(kSyncWaitMs);
  front_.MutableFace().menu_panel_visible = false;
}

void Device::Sekundentickein1Click() {
  sounds_.SwitchSecondTick(true);
  PlaceComingTick();
}

void Device::Sekundentickaus1Click() {
  sounds_.SwitchSecondTick(false);
  WithdrawPlacedSound();
}

}  // namespace tempolaris
