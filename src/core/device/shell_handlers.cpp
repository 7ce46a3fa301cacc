// The window around the device: the exit question, the menu panel, the side
// strip, the other windows, the short wait that keeps it alive, and sending
// it to the taskbar and back.
#include "core/device/device.h"

namespace tempolaris {
namespace {

// The windows that the menu opens; the information window is not among them.
constexpr FormId kMenuForms[] = {FormId::AlarmTexts,    FormId::StartParams, FormId::Help,
                                 FormId::AlarmOverview, FormId::AlarmParams, FormId::Journal};

}  // namespace

void Device::WaitMs(std::uint16_t ms) {
  shell_.BeginWait();
  DeviceTimer& delay = TimerOf(TimerId::Delay1);
  delay.SetInterval(ms);
  delay.Enable();
  // A nested wait restarts the one delay timer, so all waits end together.
  while (!shell_.WaitOver() && !ports_.window.QuitRequested()) {
    ports_.window.WaitForNextEvent();
  }
  delay.Disable();
}

void Device::Panel_ExitClick() {
  if (shell_.ExitQuestionOpen()) {
    CloseExitQuestion();
    return;
  }
  ShowExitQuestion(true);
  StartSecondsTickHold();
  front_.MutableFace().focus = FocusTarget::ExitNo;
}

void Device::ShowExitQuestion(bool open) {
  if (open) {
    shell_.OpenExitQuestion();
  } else {
    shell_.CloseExitQuestion();
  }
  front_.MutableFace().exit_panel_visible = shell_.ExitQuestionOpen();
}

void Device::CloseExitQuestion() {
  ShowExitQuestion(false);
  front_.MutableFace().focus = FocusTarget::None;
}

void Device::Button_Application_EndClick() {
  SaveAndExit();
}

void Device::Button_Application_NoEndClick() {
  StartSecondsTickHold();
  if (SoundReady()) {
    PlaySoundCuttingOff(kConfirmSound);
  }
  CloseExitQuestion();
}

void Device::Panel_BackgrClick() {
  if (shell_.ExitQuestionOpen()) {
    CloseExitQuestion();
  }
  ports_.window.RepaintNow();
  HideMenuForms();
  sounds_.SetSecondTickForNow(settings_.Params().StartOpt4 != 0);
  if (!sounds_.SecondTickOn()) {
    WithdrawPlacedSound();
  }
  shell_.SentToTaskbar();
  ports_.window.MinimizeToTaskbar();
}

void Device::HideMenuForms() {
  for (const FormId form : kMenuForms) {
    if (!FormVisible(form)) {
      continue;
    }
    front_.MutableFace().form_visible[static_cast<int>(form)] = false;
    if (DeviceForm* f = shell_.Form(form)) {
      f->HiddenByDevice();
    }
  }
}

void Device::Panel_PopUpClick() {
  front_.MutableFace().menu_panel_visible = false;
  if (shell_.ExitQuestionOpen()) {
    return;
  }
  HideMenuForms();
  front_.MutableFace().menu_panel_visible = true;
}

void Device::Panel_ProgrammInfoClick() {
  if (shell_.ExitQuestionOpen()) {
    return;
  }
  HideMenuForms();
  RevealForm(FormId::ProgramInfo);
}

void Device::Panel_ExitMouseMove() {
  front_.MutableFace().exit_button = StripButtonLook{kStripButtonHotColor, kStripCaptionHot};
}

void Device::Panel13MouseMove() {
  front_.MutableFace().exit_button = StripButtonLook{kButtonFaceColor, kStripCaptionBlack};
}

void Device::ShowForm(FormId id) {
  ports_.window.RepaintNow();
  RevealForm(id);
}

void Device::RevealForm(FormId id) {
  if (FormVisible(id)) {
    return;  // an open window is not shown again: its edits stay
  }
  front_.MutableFace().form_visible[static_cast<int>(id)] = true;
  if (DeviceForm* f = shell_.Form(id)) {
    f->FormShow();
  }
}

void Device::AttachForm(FormId id, DeviceForm& form) {
  shell_.Attach(id, form);
  front_.MutableFace().form_opener_enabled[static_cast<int>(id)] = true;
}

void Device::PlaceVisibleForms() {
  for (int i = 0; i < kFormCount; ++i) {
    DeviceForm* f = shell_.Form(static_cast<FormId>(i));
    if (front_.MutableFace().form_visible[i] && f != nullptr) {
      f->FormPaint();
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

void Device::Verlauf1Click() {
  ShowForm(FormId::Journal);
}

void Device::OnEscapeKey() {
  if (shell_.ExitQuestionOpen()) {
    CloseExitQuestion();
  } else {
    front_.MutableFace().menu_panel_visible = false;
  }
}

void Device::OnRestoredFromTaskbar() {
  shell_.RestoredByUser();
  ports_.window.BringToFront();
}

// The desktop's close asks the same question as "x", in plain view.
void Device::OnCloseRequested() {
  if (front_.MutableFace().minimized) {
    ports_.window.RestoreFromTaskbar();
  }
  if (!shell_.ExitQuestionOpen()) {
    Panel_ExitClick();
  }
}

// A signal or the session's end cannot be answered with a question: one
// save, then the end, whatever the save gave.
void Device::OnTerminationRequested() {
  if (shell_.ExitRequested()) {
    return;
  }
  const WriteResult saved = SaveAll();
  shell_.Exit();
  if (!saved.ok) {
    ports_.window.ReportFailureOnExit(saved.message);
  }
  JournalRingingEnded(AlarmEnd::ProgramEnded);
  WithdrawRingingNotice();
  ports_.window.Quit();
}

// A minimise by the desktop sends the device to the taskbar as "-" does, so
// that a due alarm brings it back.
void Device::OnWindowMinimizedChanged(bool minimized) {
  const bool restored = front_.MutableFace().minimized && !minimized;
  const bool sent_away = !front_.MutableFace().minimized && minimized;
  front_.MutableFace().minimized = minimized;
  if (restored) {
    OnRestoredFromTaskbar();
  } else if (sent_away && shell_.Taskbar() != TaskbarState::AtTaskbar) {
    Panel_BackgrClick();
  }
}

}  // namespace tempolaris
