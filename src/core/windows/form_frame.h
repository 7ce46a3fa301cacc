// What every window beside the device does alike: it stands at its own offset
// from the main window's top-left corner, covering its face and following it
// when it moves; it counts its showings, each of which gives one control the
// keyboard focus on screen; and it closes by its own buttons, with or without
// the menu panel. What a window shows and edits is its own.
#pragma once

#include "core/face/device_face.h"
#include "core/windows/device_form.h"
#include "core/windows/form_host.h"

namespace tempolaris {

// How far a window stands right of and below the main window's corner.
struct FormOffset {
  int left = 0;
  int top = 0;
};

// The start-parameter window stands one pixel further left, the alarm-text
// window one higher; the alarm overview lies exactly over the main window.
FormOffset OffsetOf(FormId id);

struct FrameFace {
  int left = 0;
  int top = 0;
  // Counts the showings.
  int showings = 0;
};

class FormFrame : public DeviceForm {
 public:
  FormFrame(const FormFrame&) = delete;
  FormFrame& operator=(const FormFrame&) = delete;

  // The main window moved or repainted.
  void FormPaint() override { Place(); }

  const FrameFace& Frame() const { return frame_; }

 protected:
  FormFrame(FormHost& host, FormId id);

  void Place();
  // A new showing: placed again and counted.
  void BeginShowing();
  // Closes the window and the menu panel with it.
  void Close();
  // Hides the window alone: the menu panel stays.
  void HideAlone() { host_.HideForm(id_); }
  void StartOwnTimer() { host_.StartOwnTimer(id_); }
  void StopOwnTimer() { host_.StopOwnTimer(id_); }

  FormHost& host_;

 private:
  FormId id_;
  FrameFace frame_;
};

}  // namespace tempolaris
