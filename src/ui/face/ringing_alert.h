// What a screen reader is told of the alarm that rings, whatever shows the
// desktop's notifications, if anything does: a notice shown as an alarm
// starts and hidden as it ends, whose label gives the alarm's time and text.
// What it says is the device's to decide.
#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "core/face/device_face.h"
#include "ui/face/reader_notice.h"

namespace tempolaris::ui {

class RingingAlert {
 public:
  // Lies over place in parent, unseen.
  RingingAlert(QWidget& parent, const QRect& place);

  void Render(const RingingAlarmFace& face);
  // Tells the ringing alarm once more: the window that came forward to ring
  // it is announced itself, and a reader drops what it was saying for that.
  void TellAgain();

  const QWidget& Notice() const { return notice_.Notice(); }
  const QLabel& Text() const { return notice_.Text(); }

 private:
  ReaderNotice notice_;
  std::uint32_t told_starts_ = 0;
};

}  // namespace tempolaris::ui
