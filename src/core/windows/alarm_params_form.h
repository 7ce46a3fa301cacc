// The alarm-parameter window: channels, tone count, minute step, key clicks
// and sounds. It edits a working copy of the parameter record and hands the
// changed fields to the device on OK; it never touches the device's face, and
// the sound tests change no field.
#pragma once

#include <array>
#include <string>

#include "core/windows/form_frame.h"

namespace tempolaris {

// The Tags of the radio buttons, left to right.
constexpr std::array<std::uint8_t, 3> kAutoQuitTags{12, 24, 36};
constexpr std::array<std::uint8_t, 3> kMinIncrTags{1, 5, 15};

struct AlarmParamsFace {
  // CheckBox_K1_Alarm .. CheckBox_K4_Alarm by channel 1..4; element 0 unused.
  std::array<bool, kChannelCount + 1> channel_alarm{};
  // The Tag of the selected button of each group.
  int auto_quit = 24;
  int min_incr = 1;
  // The selected sound 1..8 of the row of channel 1..4; element 0 unused.
  std::array<int, kChannelCount + 1> channel_sound{0, 1, 2, 3, 4};
  int gong = 1;
  bool key_click = false;  // CheckBox1
  std::string clock_text = "00:00:00";
  Color clock_text_color = kLcdTextColors[4];
  Color clock_background = kLcdBkgColorsLit[2];
};

class AlarmParamsForm : public FormFrame {
 public:
  explicit AlarmParamsForm(FormHost& host);

  void FormCreate();
  void FormShow() override;
  void Timer1Timer() override;

  // tag: the channel 1..4 of the check box; checked: its new state.
  void CheckBox_K1_AlarmClick(int tag, bool checked);
  void RadioButton_AnzAutoQuit12Click(int tag);
  void RadioButton_MinutenIncr01Click(int tag);
  // tag: the sound 1..8 of the button in the row of that channel.
  void RadioButton_K1_1Click(int tag);
  void RadioButton_K2_1Click(int tag);
  void RadioButton_K3_1Click(int tag);
  void RadioButton_K4_1Click(int tag);
  void RadioButton_Gong1Click(int tag);
  void CheckBox1Click(bool checked);
  void Panel_Test1Click(int tag);
  void Panel_Gong1Click(int tag);
  void Button_OKClick();
  void Button_AbbrechenClick();

  const AlarmParamsFace& Face() const { return face_; }

  TParameterRecord WorkingParams = kDefaultParameters;

 private:
  void ChooseChannelSound(int channel, int tag);
  void RepairShownParams();
  void ShowDeviceTime();
  void PlayTestSound(const std::string& name);

  AlarmParamsFace face_;
  // The record as the window showed it, so OK hands back only what changed here.
  TParameterRecord shown_ = kDefaultParameters;
};

}  // namespace tempolaris
