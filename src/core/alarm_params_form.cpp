/*
 * Lets the user edit the alarm settings on a working copy that reaches the device's record only on
 * OK. FormShow copies that record, repairs values out of range and fills face_; the click handlers
 * check their tag and then change face_ and WorkingParams together. Button_OKClick writes the
 * edits back and stores the record, while Button_AbbrechenClick only closes the window. FormShow
 * has to run before the handlers, because it sets both WorkingParams and the shown_ baseline that
 * OK passes on.
 */
#include "core/alarm_params_form.h"

#include <algorithm>

#include "core/form_placement.h"
#include "core/working_params.h"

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
// Entry 0 is null, as in the table above, so that a channel number can be the index. Applying it
// to a record would be undefined, so loops start at 1 and a tag is checked before it is used.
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
  // The tag is compared as an int, before any narrowing: 280 matches nothing, although a cast to
  // std::uint8_t would turn it into 24.
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool IsAlarmSound(int n) {
  return n >= 1 && n <= kAlarmSoundCount;
}

bool IsGong(int n) {
  // Zero fails this test, so code that must accept a switched-off gong has to check kGongOff as
  // well.
  return n >= 1 && n <= kGongCount;
}

}  // namespace

AlarmParamsForm::AlarmParamsForm(Device& device) : device_(device) {
  FormCreate();
}

// Runs from the constructor. The clock timer stays off until FormShow enables it, so a hidden
// window gets no ticks.
void AlarmParamsForm::FormCreate() {
  FormPaint();
  device_.DisableTimer(TimerId::AlarmParamsClock);
}

void AlarmParamsForm::FormPaint() {
  face_.left = device_.Face().window_left + kBesideMainWindowLeft;
  face_.top = device_.Face().window_top + kBesideMainWindowTop;
}

void AlarmParamsForm::FormShow() {
  FormPaint();
  device_.EnableTimer(TimerId::AlarmParamsClock);
  ++face_.showings;
  // Starting from the device's record drops whatever edits a cancelled showing left in the working
  // copy.
  WorkingParams = device_.settings_.Params;
  face_.clock_text_color = ReadoutTextColor(device_.settings_.Params);
  face_.clock_background = ReadoutBackground(device_.settings_.Params);

  const TParameterRecord& p = device_.settings_.Params;
  face_.auto_quit = IsTag(kAutoQuitTags, p.AnzAutoQuit) ? p.AnzAutoQuit : kDefaultAutoQuit;
  face_.min_incr = IsTag(kMinIncrTags, p.Min_Incr) ? p.Min_Incr : kDefaultMinIncr;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    // Any nonzero byte shows as checked; the working copy keeps the original byte until the box is
    // clicked, which stores 1 or 0.
    face_.channel_alarm[channel] = p.*kChannelAlarmFields[channel] != 0;
    const int sound = p.*kChannelSoundFields[channel];
    // The default sound is the channel's own number: channel 3 with a stored 0 shows sound 3.
    face_.channel_sound[channel] = IsAlarmSound(sound) ? sound : channel;
  }
  // A gong that is off has no button of its own, so sound 1 is shown while the stored value stays
  // 0.
  face_.gong = IsGong(p.Stundengong) ? p.Stundengong : kDefaultGong;
  face_.key_click = p.KeyClickOn != 0;
  RepairShownParams();
  // Taken after the repair, so that a repaired value does not count as an edit by the user.
  shown_ = WorkingParams;

  // Brings the live sound switch into line with the stored option, since CheckBox1Click may have
  // changed it in a showing that was then cancelled.
  device_.sounds_.ConfirmSoundOn = face_.key_click;
  ShowDeviceTime();
}

// A value out of range shows as its default and is stored as it. The working
// copy takes the repair too: otherwise OK would find it differing and write
// back the value the window did not show.
void AlarmParamsForm::RepairShownParams() {
  // The repair goes into the device's record in memory as well, so it outlasts "Abbr"; nothing is
  // written to the file here.
  for (TParameterRecord* r : {&device_.settings_.Params, &WorkingParams}) {
    if (!IsTag(kMinIncrTags, r->Min_Incr)) {
      r->Min_Incr = kDefaultMinIncr;
    }
    for (int channel = 1; channel <= kChannelCount; ++channel) {
      std::uint8_t& sound = r->*kChannelSoundFields[channel];
      if (!IsAlarmSound(sound)) {
        sound = static_cast<std::uint8_t>(channel);
      }
    }
    // Off is a valid setting and must survive: 0 stays 0, while a value above kGongCount becomes
    // 1.
    if (r->Stundengong != kGongOff && !IsGong(r->Stundengong)) {
      r->Stundengong = kDefaultGong;
    }
  }
}

void AlarmParamsForm::Timer1Timer() {
  ShowDeviceTime();
}

void AlarmParamsForm::ShowDeviceTime() {
  face_.clock_text = FormatTimeOfDay(DecodeCivilTime(device_.clock_.DeviceTime));
}

void AlarmParamsForm::CheckBox_K1_AlarmClick(int tag, bool checked) {
  // The tag indexes both the face and the field table, so it has to be checked first.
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
  // A tag out of range leaves the earlier choice in place, on the face and in the working copy
  // alike.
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
  device_.sounds_.ConfirmSoundOn = checked;
}

void AlarmParamsForm::Panel_Test1Click(int tag) {
  // The tag indexes the sound names, hence the check. Testing a sound plays it without choosing
  // it.
  if (!IsAlarmSound(tag)) {
    return;
  }
  device_.StartSecondsTickHold();
  if (device_.SoundReady()) {
    device_.PlaySoundCuttingOff(device_.sounds_.AlarmSoundNames[tag]);
  }
}

void AlarmParamsForm::Panel_Gong1Click(int tag) {
  if (!IsGong(tag)) {
    return;
  }
  device_.StartSecondsTickHold();
  if (device_.SoundReady()) {
    device_.PlaySoundCuttingOff(device_.sounds_.GongSoundNames[tag]);
  }
}

void AlarmParamsForm::Button_OKClick() {
  device_.DisableTimer(TimerId::AlarmParamsClock);
  // Without a difference nothing is stored, but the confirm sound and the closing below still
  // follow.
  if (ParamsDiffer(device_.settings_.Params, WorkingParams, kEditedFields)) {
    // The whole record is copied, so a failed save can be undone in one assignment whichever
    // fields were written.
    const TParameterRecord before = device_.settings_.Params;
    WriteBackChangedFields(device_.settings_.Params, WorkingParams, shown_, kEditedFields);
    if (!device_.StoreParameterRecord()) {
      // The device runs on what the file holds, so "Abbr" after this discards
      // the edits rather than leaving them for the next save.
      device_.settings_.Params = before;
      return;  // the message is shown; the window stays open
    }
  }
  if (device_.SoundReady()) {
    device_.PlaySoundCuttingOff(kConfirmSound);
  }
  device_.HideMenuPanel();
  device_.HideForm(FormId::AlarmParams);
}

// WorkingParams needs no reset here, because the next FormShow overwrites it.
void AlarmParamsForm::Button_AbbrechenClick() {
  device_.HideMenuPanel();
  device_.DisableTimer(TimerId::AlarmParamsClock);
  device_.HideForm(FormId::AlarmParams);
}

}  // namespace tempolaris
