// The frame every other window of the device shares: borderless, placed by
// the core beside the main window, dark slate with a frame, the product name
// in red at its edge, Return for its OK (or the focused button) and Escape
// for its way out. Every event goes through the device window's one event
// path; the window itself decides nothing.
#pragma once

#include <QColor>
#include <QMenu>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/device_face.h"
#include "ui/device_window.h"

namespace tempolaris::ui {

class FormWindow : public QWidget {
 public:
  // opacity applies where the window system composites.
  FormWindow(DeviceWindow& main, FormId id, const QString& title, QSize size, QColor background,
             double opacity = 1.0);

  // Shown or hidden and placed as the core says.
  void RenderFrame(bool visible, int left, int top);

 protected:
  // Runs a core handler through the one event path.
  void Dispatch(const std::function<void()>& handler) { main_.Dispatch(handler); }
  // Return presses the focused button, else OK; Escape takes the way out.
  void SetKeys(std::function<void()> ok, std::function<void()> escape);
  // A context menu with the one item "Zurück".
  void SetBackItem(std::function<void()> back);
  // The product name, letter-spaced in red, across or down the given place.
  void AddProductName(const QRect& place, Qt::Orientation orientation);

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  DeviceWindow& main_;

 private:
  QColor background_;
  std::function<void()> ok_;
  std::function<void()> escape_;
  QMenu* back_menu_ = nullptr;
};

}  // namespace tempolaris::ui
