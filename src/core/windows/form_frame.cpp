/*
 * Places a window beside the main one and carries its showing and closing. The position is worked
 * out afresh at construction, at each showing and at each repaint, so the host must already answer
 * for its place when a window is built.
 */
#include "core/windows/form_frame.h"

namespace tempolaris {
namespace {

constexpr FormOffset kBesideMainWindow{18, 16};
constexpr FormOffset kStartParamsOffset{17, 16};
constexpr FormOffset kAlarmTextsOffset{18, 15};
constexpr FormOffset kOverMainWindow{0, 0};

}  // namespace

FormOffset OffsetOf(FormId id) {
  switch (id) {
    case FormId::StartParams:
      return kStartParamsOffset;
    case FormId::AlarmTexts:
      return kAlarmTextsOffset;
    case FormId::AlarmOverview:
      return kOverMainWindow;
    case FormId::Help:
    case FormId::ProgramInfo:
    case FormId::AlarmParams:
    case FormId::Journal:
    case FormId::Count:
      break;
  }
  return kBesideMainWindow;
}

FormFrame::FormFrame(FormHost& host, FormId id) : host_(host), id_(id) {
  Place();
}

// With the main window at 100, 200 the help window stands at 118, 216.
void FormFrame::Place() {
  const FormOffset offset = OffsetOf(id_);
  frame_.left = host_.MainWindowLeft() + offset.left;
  frame_.top = host_.MainWindowTop() + offset.top;
}

void FormFrame::BeginShowing() {
  Place();
  ++frame_.showings;
}

void FormFrame::Close() {
  host_.HideMenuPanel();
  host_.HideForm(id_);
}

}  // namespace tempolaris
