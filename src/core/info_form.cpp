#include "core/info_form.h"

#include "core/form_placement.h"

namespace tempolaris {

InfoForm::InfoForm(Device& device) : device_(device) {
  PlaceBesideMainWindow();
}

// The windows are built before the device sets its version label, so the
// text is taken when the window is shown.
void InfoForm::FormShow() {
  face_.version = device_.Face().version_i;
  PlaceBesideMainWindow();
}

void InfoForm::FormPaint() {
  PlaceBesideMainWindow();
}

void InfoForm::Button_OKClick() {
  device_.HideMenuPanel();
  device_.HideForm(FormId::ProgramInfo);
}

void InfoForm::PlaceBesideMainWindow() {
  face_.left = device_.Face().window_left + kBesideMainWindowLeft;
  face_.top = device_.Face().window_top + kBesideMainWindowTop;
}

}  // namespace tempolaris
