// The start-parameter window: start options, seconds tick, hour gong and LCD
// colours. It edits a working copy of the parameter record; only its OK
// brings the running device into line, and only the two read-outs preview
// the colours. It never draws the device's face itself.
#pragma once

#include <string>

#include "core/windows/form_frame.h"

namespace tempolaris {

// Label_22's colour: silver while alarm mode can be chosen, grey while not.
constexpr Color kLabelSilver = 0xC0C0C0;
constexpr Color kLabelGrey = 0x808080;

struct StartParamsFace {
  // The selected text colour 1..5 and background 1..2.
  int text_color = 2;
  int bkg_color = 1;
  bool autostart = false;
  bool pc_time_sync = false;
  bool start_al = false;
  bool start_uhr = false;
  bool start_al_enabled = false;
  Color start_al_label_color = kLabelGrey;
  bool second_tick = false;
  bool second_tick_taskbar = false;
  bool gong = false;
  Color readout_text_color = kLcdTextColors[4];
  Color readout_background = kLcdBkgColorsLit[2];
  std::string device_clock_text = "00:00:00";
  std::string pc_clock_text = "00:00:00";
  // When this run of the program started, "DD.MM.YYYY HH:MM:SS".
  std::string last_start_text;
};

class StartParamsForm : public FormFrame {
 public:
  explicit StartParamsForm(FormHost& host);

  void FormCreate();
  void FormShow() override;
  void Timer1Timer() override;

  void RadioButton_D_gelbClick();
  void RadioButton_D_schwarzClick();
  void RadioButton_D_gruenClick();
  void RadioButton_D_weissClick();
  void RadioButton_D_orangeClick();
  void RadioButton_DBkg_gruenClick();
  void RadioButton_DBkg_blauClick();
  // checked: the box's new state.
  void CheckBox_AutostartClick(bool checked);
  void CheckBox_PCTimeSyncClick(bool checked);
  void CheckBox_SekTickeinClick(bool checked);
  void CheckBox_SekTickTaskleisteClick(bool checked);
  void CheckBox_GongClick(bool checked);
  void RadioButton_Start_AlClick();
  void RadioButton_Start_UhrClick();
  void Button_OKClick();
  void Button_AbbrechenClick();
  void Zurueck1Click();

  const StartParamsFace& Face() const { return face_; }

  TParameterRecord WorkingParams = kDefaultParameters;

 private:
  void ChooseTextColor(std::uint8_t index);
  void ChooseBkgColor(std::uint8_t index);
  void ShowStartModeOffer(bool offered);
  void ShowClocks();

  StartParamsFace face_;
  // The record as the window showed it, so OK hands back only what changed here.
  TParameterRecord shown_ = kDefaultParameters;
};

}  // namespace tempolaris
