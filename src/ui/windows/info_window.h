// The program information window: the program's name, version and maker
// over two pictures of the device, and "OK".
#pragma once

#include <QLabel>
#include <QPushButton>

#include "core/windows/info_form.h"
#include "ui/windows/form_window.h"

namespace tempolaris::ui {

class InfoWindow : public FormWindow {
 public:
  InfoWindow(MainWindow& main, const FormHost& host, InfoForm& form);

  void Render();

  QLabel& VersionLabel() { return *version_; }
  QPushButton& OkButton() { return *ok_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* AddLabel(const QString& text, QPoint pos, int pixel_size);

  InfoForm& form_;
  QLabel* version_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The two pictures, drawn for any pixel ratio: a backdrop of the whole
// window and the device itself at the left.
void PaintInfoBackdrop(QPainter& painter, const QRect& place);
void PaintInfoDevice(QPainter& painter, const QRect& place);

}  // namespace tempolaris::ui
