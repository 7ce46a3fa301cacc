#include "core/windows/info_form.h"

namespace tempolaris {

// The windows are built before the device sets its version label, so the
// text is taken when the window is shown.
void InfoForm::FormShow() {
  face_.version = host_.VersionText();
  BeginShowing();
}

void InfoForm::Button_OKClick() {
  Close();
}

}  // namespace tempolaris
