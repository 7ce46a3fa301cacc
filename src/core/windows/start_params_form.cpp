#include "core/windows/start_params_form.h"

#include "core/face/lcd_rows.h"
#include "core/windows/working_params.h"

namespace tempolaris {
namespace {

constexpr std::uint8_t kGelb = 1;
constexpr std::uint8_t kSchwarz = 2;
constexpr std::uint8_t kGruen = 3;
constexpr std::uint8_t kWeiss = 4;
constexpr std::uint8_t kOrange = 5;
// A gong switched on here takes the first gong sound.
constexpr std::uint8_t kFirstGong = 1;

// The eight fields this window edits.
constexpr ParamsField kEditedFields[] = {
    &TParameterRecord::StartOpt1, &TParameterRecord::StartOpt2,   &TParameterRecord::StartOpt3,
    &TParameterRecord::StartOpt4, &TParameterRecord::Stundengong, &TParameterRecord::Autostart,
    &TParameterRecord::TextColor, &TParameterRecord::BkgColor};

std::uint8_t Flag(bool on) {
  return on ? 1 : 0;
}

std::string FormatDateAndTime(const CivilTime& t) {
  return TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + std::to_string(t.year) + " " +
         FormatTimeOfDay(t);
}

}  // namespace

StartParamsForm::StartParamsForm(FormHost& host) : FormFrame(host, FormId::StartParams) {
  FormCreate();
}

void StartParamsForm::FormCreate() {
  StopOwnTimer();
}

void StartParamsForm::FormShow() {
  BeginShowing();
  StartOwnTimer();
  WorkingParams = host_.CurrentParams();
  shown_ = WorkingParams;
  const TParameterRecord& p = WorkingParams;

  const bool known_text = p.TextColor == kGelb || p.TextColor == kGruen || p.TextColor == kWeiss ||
                          p.TextColor == kOrange;
  face_.text_color = known_text ? p.TextColor : kSchwarz;
  face_.readout_text_color = ReadoutTextColor(p);
  face_.bkg_color = p.BkgColor == kBkgColorBlue ? kBkgColorBlue : kBkgColorGreen;
  face_.readout_background = ReadoutBackground(p);

  face_.pc_time_sync = p.StartOpt1 != 0;
  ShowStartModeOffer(face_.pc_time_sync);
  // Alarm mode at start needs the PC time; without it the device starts in
  // clock mode, and the window says so while the fields stay as stored.
  face_.start_al = p.StartOpt2 != 0 && face_.pc_time_sync;
  face_.start_uhr = !face_.start_al;

  face_.second_tick = p.StartOpt3 != 0;
  face_.second_tick_taskbar = p.StartOpt4 != 0;
  face_.gong = p.Stundengong != 0;
  face_.autostart = p.Autostart != 0;
  face_.last_start_text = FormatDateAndTime(host_.ProgramStart());
  ShowClocks();
}

void StartParamsForm::ShowStartModeOffer(bool offered) {
  face_.start_al_enabled = offered;
  face_.start_al_label_color = offered ? kLabelSilver : kLabelGrey;
}

void StartParamsForm::Timer1Timer() {
  ShowClocks();
}

void StartParamsForm::ShowClocks() {
  face_.pc_clock_text = FormatTimeOfDay(host_.PcNow());
  face_.device_clock_text = FormatTimeOfDay(host_.DeviceNow());
}

void StartParamsForm::RadioButton_D_gelbClick() {
  ChooseTextColor(kGelb);
}

void StartParamsForm::RadioButton_D_schwarzClick() {
  ChooseTextColor(kSchwarz);
}

void StartParamsForm::RadioButton_D_gruenClick() {
  ChooseTextColor(kGruen);
}

void StartParamsForm::RadioButton_D_weissClick() {
  ChooseTextColor(kWeiss);
}

void StartParamsForm::RadioButton_D_orangeClick() {
  ChooseTextColor(kOrange);
}

void StartParamsForm::RadioButton_DBkg_gruenClick() {
  ChooseBkgColor(kBkgColorGreen);
}

void StartParamsForm::RadioButton_DBkg_blauClick() {
  ChooseBkgColor(kBkgColorBlue);
}

// Only the read-outs preview the colour; the LCD changes on OK.
void StartParamsForm::ChooseTextColor(std::uint8_t index) {
  face_.text_color = index;
  WorkingParams.TextColor = index;
  face_.readout_text_color = ReadoutTextColor(WorkingParams);
}

void StartParamsForm::ChooseBkgColor(std::uint8_t index) {
  face_.bkg_color = index;
  WorkingParams.BkgColor = index;
  face_.readout_background = ReadoutBackground(WorkingParams);
}

void StartParamsForm::CheckBox_AutostartClick(bool checked) {
  face_.autostart = checked;
  WorkingParams.Autostart = Flag(checked);
}

// Alarm mode at start is offered only with the PC time, and switching the PC
// time on proposes it.
void StartParamsForm::CheckBox_PCTimeSyncClick(bool checked) {
  face_.pc_time_sync = checked;
  ShowStartModeOffer(checked);
  face_.start_al = checked;
  face_.start_uhr = !checked;
  WorkingParams.StartOpt2 = Flag(checked);
  WorkingParams.StartOpt1 = Flag(checked);
}

void StartParamsForm::CheckBox_SekTickeinClick(bool checked) {
  face_.second_tick = checked;
  WorkingParams.StartOpt3 = Flag(checked);
}

void StartParamsForm::CheckBox_SekTickTaskleisteClick(bool checked) {
  face_.second_tick_taskbar = checked;
  WorkingParams.StartOpt4 = Flag(checked);
}

void StartParamsForm::CheckBox_GongClick(bool checked) {
  face_.gong = checked;
  WorkingParams.Stundengong = checked ? kFirstGong : 0;
}

void StartParamsForm::RadioButton_Start_AlClick() {
  if (!face_.start_al_enabled) {
    return;
  }
  face_.start_al = true;
  face_.start_uhr = false;
  WorkingParams.StartOpt2 = 1;
}

void StartParamsForm::RadioButton_Start_UhrClick() {
  face_.start_al = false;
  face_.start_uhr = true;
  WorkingParams.StartOpt2 = 0;
}

void StartParamsForm::Button_OKClick() {
  StopOwnTimer();
  host_.PlayConfirmSound();
  if (ParamsDiffer(host_.CurrentParams(), WorkingParams, kEditedFields)) {
    TParameterRecord edited = host_.CurrentParams();
    WriteBackChangedFields(edited, WorkingParams, shown_, kEditedFields);
    // A refused start entry or write leaves the device on what the file holds
    // and its old colours, so "Abbr" after this discards the edits rather than
    // leaving them for the next save.
    if (!host_.StoreStartParams(edited)) {
      return;  // the message is shown; the window stays open
    }
  }
  Close();
}

void StartParamsForm::Button_AbbrechenClick() {
  StopOwnTimer();
  Close();
}

// "Zurück" only hides the window: its clock runs on and the menu panel stays.
void StartParamsForm::Zurueck1Click() {
  HideAlone();
}

}  // namespace tempolaris
