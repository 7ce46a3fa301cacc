#include "core/windows/alarm_params_form.h"

#include <algorithm>

#include "core/windows/working_params.h"

namespace tempolaris {
namespace {

constexpr std::uint8_t kDefaultAutoQuit = 24;
constexpr std::uint8_t kDefaultMinIncr = 1;
constexpr std::uint8_t kDefaultGong = 1;
constexpr std::uint8_t kGongOff = 0;

// Alarm_K1 .. Alarm_K4 and Audio_K1 .. Audio_K4 by channel 1..4.
constexpr ParamsField kChannelAlarmFields[kChannelCount + 1] = {
    nullptr, &TParameterRecord::Alarm_K1, &TParameterRecord::Alarm_K2, &TParameterRecord::Alarm_K3,
    &TParameterRecord::Alarm_K4};
constexpr ParamsField kChannelSoundFields[kChannelCount + 1] = {
    nullptr, &TParameterRecord::Audio_K1, &TParameterRecord::Audio_K2, &TParameterRecord::Audio_K3,
    &TParameterRecord::Audio_K4};

// The twelve fields this window edits.
constexpr ParamsField kEditedFields[] = {
    &TParameterRecord::AnzAutoQuit, &TParameterRecord::Min_Incr,    &TParameterRecord::Alarm_K1,
    &TParameterRecord::Alarm_K2,    &TParameterRecord::Alarm_K3,    &TParameterRecord::Alarm_K4,
    &TParameterRecord::Audio_K1,    &TParameterRecord::Audio_K2,    &TParameterRecord::Audio_K3,
    &TParameterRecord::Audio_K4,    &TParameterRecord::Stundengong, &TParameterRecord::KeyClickOn};

template <std::size_t N>
bool IsTag(const std::array<std::uint8_t, N>& tags, int tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool IsAlarmSound(int n) {
  return n >= 1 && n <= kAlarmSoundCount;
}

bool IsGong(int n) {
  return n >= 1 && n <= kGongCount;
}

}  // namespace

AlarmParamsForm::AlarmParamsForm(FormHost& host) : FormFrame(host, FormId::AlarmParams) {
  FormCreate();
}

void AlarmParamsForm::FormCreate() {
  StopOwnTimer();
}

void AlarmParamsForm::FormShow() {
  BeginShowing();
  StartOwnTimer();
  const TParameterRecord& p = host_.CurrentParams();
  WorkingParams = p;
  face_.clock_text_color = ReadoutTextColor(p);
  face_.clock_background = ReadoutBackground(p);

  face_.auto_quit = IsTag(kAutoQuitTags, p.AnzAutoQuit) ? p.AnzAutoQuit : kDefaultAutoQuit;
  face_.min_incr = IsTag(kMinIncrTags, p.Min_Incr) ? p.Min_Incr : kDefaultMinIncr;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    face_.channel_alarm[channel] = p.*kChannelAlarmFields[channel] != 0;
    const int sound = p.*kChannelSoundFields[channel];
    face_.channel_sound[channel] = IsAlarmSound(sound) ? sound : channel;
  }
  face_.gong = IsGong(p.Stundengong) ? p.Stundengong : kDefaultGong;
  face_.key_click = p.KeyClickOn != 0;
  RepairShownParams();
  shown_ = WorkingParams;

  host_.SetConfirmSoundEnabled(face_.key_click);
  ShowDeviceTime();
}

// A value out of range shows as its default, and the device runs on the
// default from now on. The working copy takes the repair too: otherwise OK
// would find it differing and write back the value the window did not show.
void AlarmParamsForm::RepairShownParams() {
  TParameterRecord repaired = host_.CurrentParams();
  for (TParameterRecord* r : {&repaired, &WorkingParams}) {
    if (!IsTag(kMinIncrTags, r->Min_Incr)) {
      r->Min_Incr = kDefaultMinIncr;
    }
    for (int channel = 1; channel <= kChannelCount; ++channel) {
      std::uint8_t& sound = r->*kChannelSoundFields[channel];
      if (!IsAlarmSound(sound)) {
        sound = static_cast<std::uint8_t>(channel);
      }
    }
    if (r->Stundengong != kGongOff && !IsGong(r->Stundengong)) {
      r->Stundengong = kDefaultGong;
    }
  }
  host_.TakeRepairedParams(repaired);
}

void AlarmParamsForm::Timer1Timer() {
  ShowDeviceTime();
}

void AlarmParamsForm::ShowDeviceTime() {
  face_.clock_text = FormatTimeOfDay(host_.DeviceNow());
}

void AlarmParamsForm::CheckBox_K1_AlarmClick(int tag, bool checked) {
  if (!IsChannel(tag)) {
    return;
  }
  face_.channel_alarm[tag] = checked;
  WorkingParams.*kChannelAlarmFields[tag] = checked ? 1 : 0;
}

void AlarmParamsForm::RadioButton_AnzAutoQuit12Click(int tag) {
  if (IsTag(kAutoQuitTags, tag)) {
    face_.auto_quit = tag;
    WorkingParams.AnzAutoQuit = static_cast<std::uint8_t>(tag);
  }
}

void AlarmParamsForm::RadioButton_MinutenIncr01Click(int tag) {
  if (IsTag(kMinIncrTags, tag)) {
    face_.min_incr = tag;
    WorkingParams.Min_Incr = static_cast<std::uint8_t>(tag);
  }
}

void AlarmParamsForm::RadioButton_K1_1Click(int tag) {
  ChooseChannelSound(1, tag);
}

void AlarmParamsForm::RadioButton_K2_1Click(int tag) {
  ChooseChannelSound(2, tag);
}

void AlarmParamsForm::RadioButton_K3_1Click(int tag) {
  ChooseChannelSound(3, tag);
}

void AlarmParamsForm::RadioButton_K4_1Click(int tag) {
  ChooseChannelSound(4, tag);
}

void AlarmParamsForm::ChooseChannelSound(int channel, int tag) {
  if (IsAlarmSound(tag)) {
    face_.channel_sound[channel] = tag;
    WorkingParams.*kChannelSoundFields[channel] = static_cast<std::uint8_t>(tag);
  }
}

// Choosing a gong sound while the gong is off switches the stored gong on.
void AlarmParamsForm::RadioButton_Gong1Click(int tag) {
  if (IsGong(tag)) {
    face_.gong = tag;
    WorkingParams.Stundengong = static_cast<std::uint8_t>(tag);
  }
}

// The option takes effect at once; "Abbr" does not take it back.
void AlarmParamsForm::CheckBox1Click(bool checked) {
  face_.key_click = checked;
  WorkingParams.KeyClickOn = checked ? 1 : 0;
  host_.SetConfirmSoundEnabled(checked);
}

void AlarmParamsForm::Panel_Test1Click(int tag) {
  if (IsAlarmSound(tag)) {
    PlayTestSound(host_.AlarmSoundName(tag));
  }
}

void AlarmParamsForm::Panel_Gong1Click(int tag) {
  if (IsGong(tag)) {
    PlayTestSound(host_.GongSoundName(tag));
  }
}

void AlarmParamsForm::PlayTestSound(const std::string& name) {
  host_.StartSecondsTickHold();
  if (host_.SoundReady()) {
    host_.PlaySoundCuttingOff(name);
  }
}

void AlarmParamsForm::Button_OKClick() {
  StopOwnTimer();
  if (ParamsDiffer(host_.CurrentParams(), WorkingParams, kEditedFields)) {
    TParameterRecord edited = host_.CurrentParams();
    WriteBackChangedFields(edited, WorkingParams, shown_, kEditedFields);
    // A refused write leaves the device on what the file holds, so "Abbr"
    // after this discards the edits rather than leaving them for the next save.
    if (!host_.StoreParameterRecord(edited)) {
      return;  // the message is shown; the window stays open
    }
  }
  host_.PlayConfirmSoundIgnoringOption();
  Close();
}

void AlarmParamsForm::Button_AbbrechenClick() {
  StopOwnTimer();
  Close();
}

}  // namespace tempolaris
