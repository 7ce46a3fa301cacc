// The shell around the device: whether its first paint is still to come, the
// exit question, where the window stands towards the taskbar, the other
// windows attached to it, the short wait, and the end of the program. It
// stops at the decisions: the device repaints, minimises and saves through
// its ports, and the windows' own contents are theirs.
#pragma once

#include <array>

#include "core/face/device_face.h"
#include "core/windows/device_form.h"

namespace tempolaris {

enum class TaskbarState {
  Normal,
  // The user sent the device to the taskbar.
  AtTaskbar,
  // An alarm fetched it up from there; it goes back when the alarm ends.
  FetchedByAlarm,
};

class WindowShell {
 public:
  // --- Start-up and end ---
  // A fresh start: the first paint is to come, the window stands normal and
  // no question is open.
  void Created();
  bool FirstPaintPending() const { return first_paint_pending_; }
  void FirstPainted() { first_paint_pending_ = false; }
  // Another copy runs: this one ends before it ever ran.
  void EndAtOnce() { end_requested_ = true; }
  bool EndRequested() const { return end_requested_; }
  // The program has asked to end; asked once, it stays so.
  void Exit() { exit_requested_ = true; }
  bool ExitRequested() const { return exit_requested_; }

  // --- The exit question ---
  bool ExitQuestionOpen() const { return exit_question_open_; }
  void OpenExitQuestion() { exit_question_open_ = true; }
  void CloseExitQuestion() { exit_question_open_ = false; }

  // --- The taskbar ---
  TaskbarState Taskbar() const { return taskbar_; }
  // "-" or a minimise by the desktop; an alarm's end sends it back too.
  void SentToTaskbar() { taskbar_ = TaskbarState::AtTaskbar; }
  // A starting alarm fetches the device up only from where the user sent it;
  // true when it did.
  bool FetchForAlarm();
  // The alarm that fetched the device up has ended: it goes back.
  bool ReturnsAfterAlarm() const { return taskbar_ == TaskbarState::FetchedByAlarm; }
  // The user brought it back: it stays. One fetched by an alarm keeps
  // returning when the alarm ends.
  void RestoredByUser();

  // --- The other windows ---
  void Attach(FormId id, DeviceForm& form) { forms_[static_cast<int>(id)] = &form; }
  // Null for a window that was never built.
  DeviceForm* Form(FormId id) const { return forms_[static_cast<int>(id)]; }

  // --- The short wait ---
  // Nested waits share the one delay: all end together.
  void BeginWait() { wait_over_ = false; }
  void WaitElapsed() { wait_over_ = true; }
  bool WaitOver() const { return wait_over_; }

 private:
  bool first_paint_pending_ = false;
  bool end_requested_ = false;
  bool exit_requested_ = false;
  bool exit_question_open_ = false;
  TaskbarState taskbar_ = TaskbarState::Normal;
  std::array<DeviceForm*, kFormCount> forms_{};
  bool wait_over_ = false;
};

}  // namespace tempolaris
