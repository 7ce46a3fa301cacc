// The keyboard's shortcuts: each presses one control of the device and runs
// the very handler a click on it runs. A disabled control ignores its key,
// whether the window shows it or not.
#include "core/device/device.h"

namespace tempolaris {

void Device::OnShortcutKey(ShortcutKey key) {
  if (!front_.MutableFace().ShortcutEnabled(key)) {
    return;
  }
  switch (key) {
    case ShortcutKey::Quittierung:
      AcknowledgeBy(AlarmEnd::HandSpace);
      break;
    case ShortcutKey::AlarmSet:
      Button_AlarmSetClick();
      break;
    case ShortcutKey::CursorLeft:
      BitBtn_Cursor_leftClick();
      break;
    case ShortcutKey::CursorRight:
      BitBtn_Cursor_rightClick();
      break;
    case ShortcutKey::CursorUp:
      BitBtn_Cursor_upClick();
      break;
    case ShortcutKey::CursorDown:
      BitBtn_Cursor_downClick();
      break;
    case ShortcutKey::Mode1:
    case ShortcutKey::Mode2:
    case ShortcutKey::Mode3:
    case ShortcutKey::Mode4:
      SpeedButton_Uhr_ModusClick(static_cast<int>(key) - static_cast<int>(ShortcutKey::Mode1) + 1);
      break;
    case ShortcutKey::Help:
      Bedienung1Click();
      break;
    case ShortcutKey::MenuPanel:
      Panel_PopUpClick();
      break;
  }
}

}  // namespace tempolaris
