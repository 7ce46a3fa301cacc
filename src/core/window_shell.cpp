// The window around the device: the exit question, the menu panel, the side
// strip, the other windows, the short wait that keeps it alive, and sending
// it to the taskbar and back.
#include "core/device.h"

namespace tempolaris {
namespace {

// The windows that the menu opens; the information window is not among them.
constexpr FormId kMenuForms[] = {FormId::AlarmTexts, FormId::StartParams, FormId::Help,
                                 FormId::AlarmOverview, FormId::AlarmParams};

}  // namespace

void Device::WaitMs(std::uint16_t ms) {
  DelayElapsed = false;
  DeviceTimer& delay = TimerOf(TimerId::Delay1);
  delay.SetInterval(ms);
  delay.Enable();
  // A nested wait restarts the one delay timer, so all waits end together.
  while (!DelayElapsed && !ports_.window.QuitRequested()) {
    ports_.window.WaitForNextEvent();
  }
  delay.Disable();
}

void Device::Panel_ExitClick() {
  if (face_.exit_panel_visible) {
    CloseExitQuestion();
    return;
  }
  ExitPanelOpen = true;
  StartSecondsTickHold();
  face_.exit_panel_visible = true;
  face_.focus = FocusTarget::ExitNo;
}

void Device::CloseExitQuestion() {
  face_.exit_panel_visible = false;
  ExitPanelOpen = false;
  face_.focus = FocusTarget::None;
}

void Device::Button_Application_EndClick() {
  SaveAndExit();
}

void Device::Button_Application_NoEndClick() {
  ExitPanelOpen = false;
  StartSecondsTickHold();
  if (SoundReady()) {
    PlaySoundCuttingOff(kConfirmSound);
  }
  CloseExitQuestion();
}

void Device::Panel_BackgrClick() {
  if (ExitPanelOpen) {
    CloseExitQuestion();
  }
  ports_.window.RepaintNow();
  HideMenuForms();
  SecondTickOn = Params.StartOpt4 != 0;
  TaskbarState = 2;
  ports_.window.MinimizeToTaskbar();
}

void Device::HideMenuForms() {
  for (const FormId form : kMenuForms) {
    if (!FormVisible(form)) {
      continue;
    }
    face_.form_visible[static_cast<int>(form)] = false;
    if (DeviceForm* f = forms_[static_cast<int>(form)]) {
      f->HiddenByDevice();
    }
  }
}

void Device::Panel_PopUpClick() {
  face_.menu_panel_visible = false;
  if (ExitPanelOpen) {
    return;
  }
  HideMenuForms();
  face_.menu_panel_visible = true;
}

void Device::Panel_ProgrammInfoClick() {
  if (ExitPanelOpen) {
    return;
  }
  HideMenuForms();
  RevealForm(FormId::ProgramInfo);
}

void Device::Panel_ExitMouseMove() {
  face_.exit_button = StripButtonLook{kStripButtonHotColor, kStripCaptionHot};
}

void Device::Panel13MouseMove() {
  face_.exit_button = StripButtonLook{kButtonFaceColor, kStripCaptionBlack};
}

void Device::ShowForm(FormId id) {
  ports_.window.RepaintNow();
  RevealForm(id);
}

void Device::RevealForm(FormId id) {
  if (FormVisible(id)) {
    return;  // an open window is not shown again: its edits stay
  }
  face_.form_visible[static_cast<int>(id)] = true;
  if (DeviceForm* f = forms_[static_cast<int>(id)]) {
    f->FormShow();
  }
}

void Device::AttachForm(FormId id, DeviceForm& form) {
  forms_[static_cast<int>(id)] = &form;
}

void Device::PlaceVisibleForms() {
  for (int i = 0; i < kFormCount; ++i) {
    if (face_.form_visible[i] && forms_[i] != nullptr) {
      forms_[i]->FormPaint();
    }
  }
}

void Device::Bedienung1Click() {
  ShowForm(FormId::Help);
}

void Device::ParametereingabeClick() {
  ShowForm(FormId::StartParams);
}

void Device::Alarmparameter1Click() {
  ShowForm(FormId::AlarmParams);
}

void Device::Alarmtexteeditieren1Click() {
  ShowForm(FormId::AlarmTexts);
}

void Device::Alarmbersicht1Click() {
  ShowForm(FormId::AlarmOverview);
}

void Device::OnFormClosed(FormId id) {
  face_.form_visible[static_cast<int>(id)] = false;
  face_.menu_panel_visible = false;
}

void Device::OnEscapeKey() {
  if (ExitPanelOpen) {
    CloseExitQuestion();
  } else {
    face_.menu_panel_visible = false;
  }
}

void Device::OnRestoredFromTaskbar() {
  if (TaskbarState == 2) {
    TaskbarState = 1;
  }
  ports_.window.BringToFront();
}

// The desktop's close asks the same question as "x", in plain view.
void Device::OnCloseRequested() {
  if (face_.minimized) {
    ports_.window.RestoreFromTaskbar();
  }
  if (!ExitPanelOpen) {
    Panel_ExitClick();
  }
}

// A signal or the session's end cannot be answered with a question: one
// save, then the end, whatever the save gave.
void Device::OnTerminationRequested() {
  if (exit_requested_) {
    return;
  }
  const WriteResult saved = SaveAll();
  exit_requested_ = true;
  if (!saved.ok) {
    ports_.window.ReportFailureOnExit(saved.message);
  }
  WithdrawRingingNotice();
  ports_.window.Quit();
}

// A minimise by the desktop sends the device to the taskbar as "-" does, so
// that a due alarm brings it back.
void Device::OnWindowMinimizedChanged(bool minimized) {
  const bool restored = face_.minimized && !minimized;
  const bool sent_away = !face_.minimized && minimized;
  face_.minimized = minimized;
  if (restored) {
    OnRestoredFromTaskbar();
  } else if (sent_away && TaskbarState != 2) {
    Panel_BackgrClick();
  }
}

}  // namespace tempolaris
