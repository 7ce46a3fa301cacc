// What a screen reader is told of the alarm that rings, whatever shows the
// desktop's notifications, if anything does: an object in the notification
// role, shown as an alarm starts and hidden as it ends, whose label gives the
// alarm's time and text. It draws nothing and takes no click; what it says
// is the device's to decide.
#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "core/face/device_face.h"

namespace tempolaris::ui {

class RingingAlert {
 public:
  // Lies over place in parent, unseen.
  RingingAlert(QWidget& parent, const QRect& place);

  void Render(const RingingAlarmFace& face);
  // Tells the ringing alarm once more: the window that came forward to ring
  // it is announced itself, and a reader drops what it was saying for that.
  void TellAgain();

  const QWidget& Notice() const { return *notice_; }
  const QLabel& Text() const { return *text_; }

 private:
  void Tell();

  QWidget* notice_ = nullptr;
  QLabel* text_ = nullptr;
  std::uint32_t told_starts_ = 0;
};

}  // namespace tempolaris::ui
