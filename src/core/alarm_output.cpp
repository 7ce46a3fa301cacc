// The channel LEDs, the tone sequence of a ringing alarm, its acknowledgement,
// the LED test, and the sound occasions they share.
#include <algorithm>
#include <limits>

#include "core/device.h"

namespace tempolaris {
namespace {

constexpr std::uint16_t kMaxAckCount = std::numeric_limits<std::uint16_t>::max();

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
  SoundAvailable = ports_.sound.Available();
  return SoundAvailable;
}

void Device::PlaySoundCuttingOff(const std::string& name) {
  ports_.sound.Stop();
  ports_.sound.Play(name, SoundInstant());
}

std::int64_t Device::SoundInstant() {
  return tick_due_ms_ ? *tick_due_ms_ : ports_.clock.ElapsedMs();
}

void Device::StartSecondsTickHold() {
  GongPlaying = true;
  TimerOf(TimerId::Timer3).Enable();
}

const std::string& Device::AlarmSoundOfChannel(int channel) const {
  const std::uint8_t sounds[] = {Params.Audio_K1, Params.Audio_K2, Params.Audio_K3,
                                 Params.Audio_K4};
  const int slot = IsChannel(channel) ? channel : kChannelCount;
  const int index = sounds[slot - 1];
  return AlarmSoundNames[index >= 1 && index <= kAlarmSoundCount ? index : slot];
}

// A gong index beyond the table plays the first gong.
const std::string& Device::GongSound() const {
  const int index = Params.Stundengong;
  return GongSoundNames[index >= 1 && index <= kGongCount ? index : 1];
}

// --- Channel LEDs ---

void Device::AllChannelLedsOff() {
  for (int k = 1; k <= kChannelCount; ++k) {
    if (face_.channel_leds[k] == kChannelLedOnColor) {
      face_.channel_leds[k] = kChannelLedOffColor;
    }
  }
}

void Device::ChannelLedOn(std::uint8_t channel) {
  AllChannelLedsOff();
  if (IsChannel(channel)) {
    face_.channel_leds[channel] = kChannelLedOnColor;
  }
}

void Device::ChannelLedOff(std::uint8_t channel) {
  if (IsChannel(channel)) {
    face_.channel_leds[channel] = kChannelLedOffColor;
  }
}

void Device::AlertLedOff(int channel) {
  if (IsChannel(channel) && face_.channel_leds[channel] == kChannelLedAlertColor) {
    face_.channel_leds[channel] = kChannelLedOffColor;
  }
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
  if (RingingAlarm == 0 || RingingAlarm > kAlarmSlots) {
    return;
  }
  TimerOf(TimerId::AlarmInterval).Disable();
  if (!AlarmTable[RingingAlarm].Triggered) {
    // Its record was deleted or overwritten while it rang.
    EndSequenceOutsideAlarmMode(false);
    return;
  }
  if (TonePhase && SoundReady()) {
    PlaySoundCuttingOff(AlarmSoundOfChannel(AlarmTable[RingingAlarm].Channel));
  }
  TonePhase = !TonePhase;
  --TonesLeft;
  if (TonesLeft >= 1 || AutoAcknowledging) {
    TimerOf(TimerId::AlarmInterval).Enable();
    return;
  }
  AutoAcknowledging = true;
  if (Modus == kModeAlarm) {
    BitBtn_QuittierungClick();
  } else {
    EndSequenceOutsideAlarmMode(true);
  }
  AutoAcknowledging = false;
  TimerOf(TimerId::AnzeigeAktualisieren).Enable();
}

void Device::CountAcknowledgement(TAlarmRecord& r) const {
  std::uint16_t& count = AutoAcknowledging ? r.AutoAckCount : r.HandAckCount;
  if (count < kMaxAckCount) {
    ++count;
  }
}

void Device::BitBtn_QuittierungClick() {
  if (Modus != kModeAlarm) {
    return;
  }
  if (AlarmRinging) {
    TAlarmRecord& r = AlarmTable[RingingAlarm];
    // By itself the sequence lets its last tone play out.
    if (!AutoAcknowledging && SoundReady()) {
      ports_.sound.Stop();
    }
    TimerOf(TimerId::Cursorblinker).Disable();
    TimerOf(TimerId::AlarmInterval).Disable();
    AlarmRinging = false;
    r.Triggered = 0;
    CountAcknowledgement(r);
    if (AutoAcknowledging) {
      StartSecondsTickHold();
    } else {
      GongPlaying = false;
    }
    AllChannelLedsOff();
    ChannelLedOff(static_cast<std::uint8_t>(r.Channel));
    if (TaskbarState == 3) {
      Panel_BackgrClick();
    }
  }
  NextAlarm = FindNextAlarm();
  WriteRow1(NextAlarm);
  SaveAlarmTable();
  StartPendingAlarm();
  if (!AlarmRinging) {
    WithdrawRingingNotice();  // one that rings next has taken the notice over
  }
}

// Ends a sequence without touching rows, editors or other LEDs: outside alarm
// mode the key has no effect, and a sequence must never block later alarms.
void Device::EndSequenceOutsideAlarmMode(bool count) {
  TimerOf(TimerId::AlarmInterval).Disable();
  AlarmRinging = false;
  TAlarmRecord& r = AlarmTable[RingingAlarm];
  r.Triggered = 0;
  if (count) {
    CountAcknowledgement(r);
    StartSecondsTickHold();
  }
  AlertLedOff(r.Channel);
  if (TaskbarState == 3) {
    Panel_BackgrClick();
  }
  if (count) {
    SaveRingingSlotCounter();
  }
  StartPendingAlarm();
  if (!AlarmRinging) {
    WithdrawRingingNotice();
  }
}

void Device::SaveAlarmTable() {
  const WriteResult result = ports_.settings.WriteAlarmTable(AlarmTable, DatesOf(AlarmTable));
  if (result.ok) {
    RememberStoredTable();
  }
  ReportWriteFailure(result);
}

void Device::RememberStoredTable() {
  stored_table_ = AlarmTable;
  for (int i = 0; i <= kAlarmSlots; ++i) {
    stored_slot_[i] = static_cast<std::uint8_t>(i);
  }
}

// Saves the table as last stored with only this record's flag and counters
// changed: records under edit are not saved before their key says so. The
// record is found where it stood when last stored, whatever sorts came since.
void Device::SaveRingingSlotCounter() {
  const std::uint8_t slot = stored_slot_[RingingAlarm];
  if (slot == 0) {
    return;
  }
  const TAlarmRecord& r = AlarmTable[RingingAlarm];
  TAlarmRecord& stored = stored_table_[slot];
  stored.Triggered = r.Triggered;
  stored.HandAckCount = r.HandAckCount;
  stored.AutoAckCount = r.AutoAckCount;
  ReportWriteFailure(ports_.settings.WriteAlarmTable(stored_table_, DatesOf(stored_table_)));
}

// --- LED test ---

void Device::Timer_LEDTestTimer() {
  ++LedTestStep;
  if (std::find(std::begin(kLedTestModeOffSteps), std::end(kLedTestModeOffSteps), LedTestStep) !=
      std::end(kLedTestModeOffSteps)) {
    for (int m = 1; m <= kModeCount; ++m) {
      face_.mode_leds[m] = ModeLedOffColor;
    }
    return;
  }
  for (const LedTestAction& s : kLedTestSteps) {
    if (s.step != LedTestStep) {
      continue;
    }
    if (s.kind == LedKind::Mode) {
      if (s.off != 0)
        face_.mode_leds[s.off] = ModeLedOffColor;
      face_.mode_leds[s.on] = ModeLedOnColor;
    } else {
      if (s.off != 0)
        face_.channel_leds[s.off] = kChannelLedOffColor;
      face_.channel_leds[s.on] = kChannelLedAlertColor;
    }
    return;
  }
  if (LedTestStep == kLedTestShowModeStep) {
    face_.mode_leds[kModeCount] = ModeLedOffColor;
    ShowModeLed(Modus);
  } else if (LedTestStep == kLedTestLastStep) {
    face_.channel_leds[kChannelCount] = kChannelLedOffColor;
    TimerOf(TimerId::LedTest).Disable();
  }
}

}  // namespace tempolaris
