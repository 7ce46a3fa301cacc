// The channel LEDs, the tone sequence of a ringing alarm, its acknowledgement,
// the LED test, and the sound occasions they share.
#include <algorithm>

#include "core/device/device.h"

namespace tempolaris {
namespace {

// The LED test: at each listed step one LED changes.
enum class LedKind { Mode, Channel };
struct LedTestAction {
  std::uint8_t step;
  LedKind kind;
  int off;  // LED turned dark, 0 none
  int on;   // LED lit, 0 none
};
constexpr LedTestAction kLedTestSteps[] = {
    {3, LedKind::Mode, 0, 1},     {6, LedKind::Mode, 1, 2},     {9, LedKind::Mode, 2, 3},
    {12, LedKind::Mode, 3, 4},    {18, LedKind::Channel, 0, 1}, {21, LedKind::Channel, 1, 2},
    {24, LedKind::Channel, 2, 3}, {27, LedKind::Channel, 3, 4},
};
constexpr std::uint8_t kLedTestModeOffSteps[] = {1, 2};
constexpr std::uint8_t kLedTestShowModeStep = 15;
constexpr std::uint8_t kLedTestLastStep = 33;

}  // namespace

// --- Sound occasions ---

// Asks the port again each time, so a device that appears later is used.
bool Device::SoundReady() {
  sounds_.SoundAvailable = ports_.sound.Available();
  return sounds_.SoundAvailable;
}

void Device::PlaySoundCuttingOff(const std::string& name) {
  ports_.sound.Stop();
  ports_.sound.Play(name, SoundInstant());
}

std::int64_t Device::SoundInstant() {
  return clock_.tick_due_ms ? *clock_.tick_due_ms : ports_.clock.ElapsedMs();
}

void Device::StartSecondsTickHold() {
  sounds_.GongPlaying = true;
  TimerOf(TimerId::Timer3).Enable();
}

const std::string& Device::AlarmSoundOfChannel(int channel) const {
  const std::uint8_t sounds[] = {settings_.Params.Audio_K1, settings_.Params.Audio_K2,
                                 settings_.Params.Audio_K3, settings_.Params.Audio_K4};
  const int slot = IsChannel(channel) ? channel : kChannelCount;
  const int index = sounds[slot - 1];
  return sounds_.AlarmSoundNames[index >= 1 && index <= kAlarmSoundCount ? index : slot];
}

// A gong index beyond the table plays the first gong.
const std::string& Device::GongSound() const {
  const int index = settings_.Params.Stundengong;
  return sounds_.GongSoundNames[index >= 1 && index <= kGongCount ? index : 1];
}

// --- Channel LEDs ---

void Device::AllChannelLedsOff() {
  front_.AllChannelLedsOff();
}

void Device::ChannelLedOn(std::uint8_t channel) {
  front_.ChannelLedOn(channel);
}

void Device::ChannelLedOff(std::uint8_t channel) {
  front_.ChannelLedOff(channel);
}

void Device::AlertLedOff(int channel) {
  front_.AlertLedOff(channel);
}

void Device::Panel_LED_KClick(int channel) {
  if (!IsChannel(channel)) {
    return;
  }
  StartSecondsTickHold();
  if (SoundReady()) {
    PlaySoundCuttingOff(AlarmSoundOfChannel(channel));
  }
}

// --- Tone sequence ---

void Device::Timer_AlarmIntervalTimer() {
  if (alarms_.RingingAlarm == 0 || alarms_.RingingAlarm > kAlarmSlots) {
    return;
  }
  TimerOf(TimerId::AlarmInterval).Disable();
  if (!alarms_.AlarmTable[alarms_.RingingAlarm].Triggered) {
    // Its record was deleted or overwritten while it rang.
    EndSequenceOutsideAlarmMode(false);
    return;
  }
  if (alarms_.TonePhase && SoundReady()) {
    PlaySoundCuttingOff(AlarmSoundOfChannel(alarms_.AlarmTable[alarms_.RingingAlarm].Channel));
  }
  alarms_.TonePhase = !alarms_.TonePhase;
  --alarms_.TonesLeft;
  if (alarms_.TonesLeft >= 1 || alarms_.AutoAcknowledging) {
    TimerOf(TimerId::AlarmInterval).Enable();
    return;
  }
  alarms_.AutoAcknowledging = true;
  if (editors_.Modus == kModeAlarm) {
    BitBtn_QuittierungClick();
  } else {
    EndSequenceOutsideAlarmMode(true);
  }
  alarms_.AutoAcknowledging = false;
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
}

void Device::BitBtn_QuittierungClick() {
  if (editors_.Modus != kModeAlarm) {
    return;
  }
  if (alarms_.AlarmRinging) {
    TAlarmRecord& r = alarms_.AlarmTable[alarms_.RingingAlarm];
    // By itself the sequence lets its last tone play out.
    if (!alarms_.AutoAcknowledging && SoundReady()) {
      ports_.sound.Stop();
    }
    TimerOf(TimerId::Cursorblinker).Disable();
    TimerOf(TimerId::AlarmInterval).Disable();
    alarms_.AlarmRinging = false;
    r.Triggered = 0;
    alarms_.CountAcknowledgement(r);
    JournalRingingEnded(alarms_.AutoAcknowledging ? AlarmEnd::ByItself : hand_acknowledgement_);
    if (alarms_.AutoAcknowledging) {
      StartSecondsTickHold();
    } else {
      sounds_.GongPlaying = false;
    }
    AllChannelLedsOff();
    ChannelLedOff(static_cast<std::uint8_t>(r.Channel));
    if (shell_.TaskbarState == 3) {
      Panel_BackgrClick();
    }
  }
  alarms_.NextAlarm = FindNextAlarm();
  WriteRow1(alarms_.NextAlarm);
  SaveAlarmTable();
  StartPendingAlarm();
  if (!alarms_.AlarmRinging) {
    WithdrawRingingNotice();  // one that rings next has taken the notice over
  }
}

// Ends a sequence without touching rows, editors or other LEDs: outside alarm
// mode the key has no effect, and a sequence must never block later alarms.
void Device::EndSequenceOutsideAlarmMode(bool count) {
  TimerOf(TimerId::AlarmInterval).Disable();
  alarms_.AlarmRinging = false;
  TAlarmRecord& r = alarms_.AlarmTable[alarms_.RingingAlarm];
  r.Triggered = 0;
  JournalRingingEnded(count ? AlarmEnd::ByItself : AlarmEnd::Removed);
  if (count) {
    alarms_.CountAcknowledgement(r);
    StartSecondsTickHold();
  }
  AlertLedOff(r.Channel);
  if (shell_.TaskbarState == 3) {
    Panel_BackgrClick();
  }
  if (count) {
    SaveRingingSlotCounter();
  }
  StartPendingAlarm();
  if (!alarms_.AlarmRinging) {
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
  const std::uint8_t slot = alarms_.stored_slot[alarms_.RingingAlarm];
  if (slot == 0) {
    return;
  }
  const TAlarmRecord& r = alarms_.AlarmTable[alarms_.RingingAlarm];
  TAlarmRecord& stored = alarms_.stored_table[slot];
  stored.Triggered = r.Triggered;
  stored.HandAckCount = r.HandAckCount;
  stored.AutoAckCount = r.AutoAckCount;
  ReportWriteFailure(ports_.settings.WriteAlarmTable(alarms_.stored_table, alarms_.StoredDates()));
}

// --- LED test ---

void Device::Timer_LEDTestTimer() {
  ++front_.LedTestStep;
  if (std::find(std::begin(kLedTestModeOffSteps), std::end(kLedTestModeOffSteps),
                front_.LedTestStep) != std::end(kLedTestModeOffSteps)) {
    for (int m = 1; m <= kModeCount; ++m) {
      front_.face.mode_leds[m] = front_.ModeLedOffColor;
    }
    return;
  }
  for (const LedTestAction& s : kLedTestSteps) {
    if (s.step != front_.LedTestStep) {
      continue;
    }
    if (s.kind == LedKind::Mode) {
      if (s.off != 0)
        front_.face.mode_leds[s.off] = front_.ModeLedOffColor;
      front_.face.mode_leds[s.on] = front_.ModeLedOnColor;
    } else {
      if (s.off != 0)
        front_.face.channel_leds[s.off] = kChannelLedOffColor;
      front_.face.channel_leds[s.on] = kChannelLedAlertColor;
    }
    return;
  }
  if (front_.LedTestStep == kLedTestShowModeStep) {
    front_.face.mode_leds[kModeCount] = front_.ModeLedOffColor;
    ShowModeLed(editors_.Modus);
  } else if (front_.LedTestStep == kLedTestLastStep) {
    front_.face.channel_leds[kChannelCount] = kChannelLedOffColor;
    TimerOf(TimerId::LedTest).Disable();
  }
}

}  // namespace tempolaris
