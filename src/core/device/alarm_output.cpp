// The channel LEDs, the tone sequence of a ringing alarm, its acknowledgement,
// the LED test, and the sound occasions they share.
#include <algorithm>
#include <utility>

#include "core/device/device.h"

namespace tempolaris {

// --- Sound occasions ---

// Asks the port again each time, so a device that appears later is used.
bool Device::SoundReady() {
  sounds_.SetSoundAvailable(ports_.sound.Available());
  return sounds_.SoundAvailable();
}

void Device::PlaySoundCuttingOff(const std::string& name) {
  ports_.sound.Stop();
  ports_.sound.Play(name, SoundInstant(), SoundKind::Occasional);
}

std::int64_t Device::SoundInstant() {
  return clock_.TickDue() ? *clock_.TickDue() : ports_.clock.ElapsedMs();
}

// A sound known before its instant is handed over ahead of it: the player can
// then place it on its sample whatever the length of its buffer. It cuts off
// what sounds when it starts, so it needs no Stop. An instant already passed
// (a handler run late) is left to its occasion.
void Device::PlaceSound(const std::string& name, std::int64_t due_ms, SoundKind kind) {
  if (due_ms <= ports_.clock.ElapsedMs()) {
    return;
  }
  ports_.sound.Play(name, due_ms, kind);
  sounds_.Placed(due_ms);
}

// True when the sound of the occasion due at due_ms was handed ahead: it
// sounds already. Either way the occasion has come and the place is free.
bool Device::PlacedAhead(std::int64_t due_ms) {
  return sounds_.TakePlaced(due_ms);
}

// Wherever what was handed ahead may no longer be wanted. Withdrawing one
// still wanted costs nothing but its precision: its occasion plays it then.
void Device::WithdrawPlacedSound() {
  if (sounds_.Withdraw()) {
    ports_.sound.Withdraw();
  }
}

bool Device::SecondsTickWanted() {
  return !shell_.FirstPaintPending() && editors_.Modus() < kModeSetClock &&
         !alarms_.AlarmRinging() && sounds_.SecondTickSounds() && SoundReady();
}

// Called on a tone step: the step after it plays the next tone.
void Device::PlaceNextTone() {
  if (alarms_.TonePhase() && SoundReady()) {
    PlaceSound(
        sounds_.ChannelSound(settings_.Params(), alarms_.Record(alarms_.RingingAlarm()).Channel),
        SoundInstant() + TimerOf(TimerId::AlarmInterval).IntervalMs(), SoundKind::Occasional);
  }
}

void Device::StartSecondsTickHold() {
  WithdrawPlacedSound();
  sounds_.HoldSecondTick();
  TimerOf(TimerId::Timer3).Enable();
}

// --- Channel LEDs ---

void Device::Panel_LED_KClick(int channel) {
  if (!IsChannel(channel)) {
    return;
  }
  StartSecondsTickHold();
  if (SoundReady()) {
    PlaySoundCuttingOff(sounds_.ChannelSound(settings_.Params(), channel));
  }
}

// --- Tone sequence ---

void Device::Timer_AlarmIntervalTimer() {
  const AlarmBook::Tone tone = alarms_.StepTone();
  if (tone.step == AlarmBook::ToneStep::Idle) {
    return;
  }
  TimerOf(TimerId::AlarmInterval).Disable();
  if (tone.step == AlarmBook::ToneStep::Vanished) {
    EndSequenceOutsideAlarmMode(false);
    return;
  }
  if (tone.sounds && !PlacedAhead(SoundInstant()) && SoundReady()) {
    PlaySoundCuttingOff(
        sounds_.ChannelSound(settings_.Params(), alarms_.Record(alarms_.RingingAlarm()).Channel));
  }
  if (tone.step == AlarmBook::ToneStep::Continues) {
    TimerOf(TimerId::AlarmInterval).Enable();
    PlaceNextTone();
    return;
  }
  if (editors_.Modus() == kModeAlarm) {
    BitBtn_QuittierungClick();
  } else {
    EndSequenceOutsideAlarmMode(true);
  }
  alarms_.SelfAcknowledged();
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
}

void Device::BitBtn_QuittierungClick() {
  if (editors_.Modus() != kModeAlarm) {
    return;
  }
  const bool by_itself = alarms_.AutoAcknowledging();
  // By itself the sequence lets its last tone play out.
  if (alarms_.AlarmRinging() && !by_itself && SoundReady()) {
    ports_.sound.Stop();
  }
  if (const std::optional<TAlarmRecord> r = alarms_.Acknowledge(Moment())) {
    WithdrawPlacedSound();
    TimerOf(TimerId::Cursorblinker).Disable();
    TimerOf(TimerId::AlarmInterval).Disable();
    JournalRingingEnded(by_itself ? AlarmEnd::ByItself : hand_acknowledgement_);
    if (by_itself) {
      StartSecondsTickHold();
    } else {
      sounds_.ReleaseSecondTick();
    }
    front_.AllChannelLedsOff();
    front_.ChannelLedOff(static_cast<std::uint8_t>(r->Channel));
    if (shell_.ReturnsAfterAlarm()) {
      Panel_BackgrClick();
    }
  }
  WriteRow1(alarms_.NextAlarm());
  SaveAlarmTable();
  StartPendingAlarm();
  if (!alarms_.AlarmRinging()) {
    WithdrawRingingNotice();  // one that rings next has taken the notice over
  }
}

// Ends a sequence without touching rows, editors or other LEDs: outside alarm
// mode the key has no effect, and a sequence must never block later alarms.
void Device::EndSequenceOutsideAlarmMode(bool count) {
  TimerOf(TimerId::AlarmInterval).Disable();
  WithdrawPlacedSound();
  const TAlarmRecord r = alarms_.EndOutsideAlarmMode(count);
  JournalRingingEnded(count ? AlarmEnd::ByItself : AlarmEnd::Removed);
  if (count) {
    StartSecondsTickHold();
  }
  front_.AlertLedOff(r.Channel);
  if (shell_.ReturnsAfterAlarm()) {
    Panel_BackgrClick();
  }
  if (count) {
    SaveRingingSlotCounter();
  }
  StartPendingAlarm();
  if (!alarms_.AlarmRinging()) {
    WithdrawRingingNotice();
  }
}

void Device::SaveAlarmTable() {
  const WriteResult result =
      ports_.settings.WriteAlarmTable(alarms_.ConfirmedTable(), alarms_.Dates());
  if (result.ok) {
    alarms_.RememberStoredTable();
  }
  ReportWriteFailure(result);
}

// Saves the table as last stored with only this record's flag and counters
// changed: records under edit are not saved before their key says so. The
// record is found where it stood when last stored, whatever sorts came since.
void Device::SaveRingingSlotCounter() {
  if (alarms_.TakeRingingIntoStored()) {
    ReportWriteFailure(
        ports_.settings.WriteAlarmTable(alarms_.StoredTable(), alarms_.StoredDates()));
  }
}

// --- LED test ---

void Device::Timer_LEDTestTimer() {
  if (!front_.StepLedTest(editors_.Modus())) {
    TimerOf(TimerId::LedTest).Disable();
  }
}

}  // namespace tempolaris
