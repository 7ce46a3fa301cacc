#include "core/start_params_form.h"

#include "core/lcd_rows.h"
#include "core/working_params.h"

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

StartParamsForm::StartParamsForm(Device& device) : device_(device) {
  FormCreate();
}

void StartParamsForm::FormCreate() {
  FormPaint();
  device_.DisableTimer(TimerId::StartParamsClock);
}

void StartParamsForm::FormPaint() {
  face_.left = device_.Face().window_left + kStartParamsOffsetLeft;
  face_.top = device_.Face().window_top + kStartParamsOffsetTop;
}

void StartParamsForm::FormShow() {
  FormPaint();
  device_.EnableTimer(TimerId::StartParamsClock);
  ++face_.showings;
  WorkingParams = device_.settings_.Params;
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
  face_.last_start_text = FormatDateAndTime(device_.clock_.StartTime);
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
  face_.pc_clock_text = FormatTimeOfDay(device_.PcNow());
  face_.device_clock_text = FormatTimeOfDay(DecodeCivilTime(device_.clock_.DeviceTime));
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
  device_.DisableTimer(TimerId::StartParamsClock);
  if (device_.sounds_.ConfirmSoundOn && device_.SoundReady()) {
    device_.StartSecondsTickHold();
    device_.PlaySoundCuttingOff(kConfirmSound);
  }
  if (ParamsDiffer(device_.settings_.Params, WorkingParams, kEditedFields)) {
    const TParameterRecord before = device_.settings_.Params;
    const bool autostart_changed = WorkingParams.Autostart != before.Autostart;
    if (autostart_changed &&
        !device_.SetRunEntry(device_.settings_.AutostartEntryName, WorkingParams.Autostart != 0)) {
      return;  // nothing stored; the message is shown and the window stays open
    }
    WriteBackChangedFields(device_.settings_.Params, WorkingParams, shown_, kEditedFields);
    if (!device_.StoreParameterRecord()) {
      // The device runs on what the file holds, so "Abbr" after this discards
      // the edits rather than leaving them for the next save.
      device_.settings_.Params = before;
      if (autostart_changed) {
        device_.SetRunEntry(device_.settings_.AutostartEntryName, before.Autostart != 0);
      }
      return;  // the device keeps its old colours; the window stays open
    }
    BringDeviceIntoLine();
  }
  device_.HideMenuPanel();
  device_.HideForm(FormId::StartParams);
}

// The seconds tick, the gong, the following of the PC clock and the colours
// act at once; the other options at the next start.
void StartParamsForm::BringDeviceIntoLine() {
  const TParameterRecord& p = device_.settings_.Params;
  device_.sounds_.SecondTickOn = device_.sounds_.SecondTickSaved = p.StartOpt3 != 0;
  device_.sounds_.HourGongOn = p.Stundengong != 0;
  device_.SetPcTimeSyncChecked(p.StartOpt1 != 0);
  device_.ApplyLcdColors();
  device_.RecolourModeLeds();
}

void StartParamsForm::Button_AbbrechenClick() {
  device_.HideMenuPanel();
  device_.DisableTimer(TimerId::StartParamsClock);
  device_.HideForm(FormId::StartParams);
}

// "Zurück" only hides the window: its clock runs on and the menu panel stays.
void StartParamsForm::Zurueck1Click() {
  device_.HideForm(FormId::StartParams);
}

}  // namespace tempolaris
