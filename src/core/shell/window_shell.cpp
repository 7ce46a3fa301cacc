/*
 * Created resets the shell; the other two act only from AtTaskbar, so a restore during
 * FetchedByAlarm leaves the window due to go back.
 */
#include "core/shell/window_shell.h"

namespace tempolaris {

void WindowShell::Created() {
  first_paint_pending_ = true;
  exit_question_open_ = false;
  taskbar_ = TaskbarState::Normal;
}

bool WindowShell::FetchForAlarm() {
  if (taskbar_ != TaskbarState::AtTaskbar) {
    return false;
  }
  taskbar_ = TaskbarState::FetchedByAlarm;
  return true;
}

void WindowShell::RestoredByUser() {
  if (taskbar_ == TaskbarState::AtTaskbar) {
    taskbar_ = TaskbarState::Normal;
  }
}

}  // namespace tempolaris
