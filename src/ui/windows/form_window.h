// The frame every other window of the device shares: borderless, shown and
// placed as the core says beside the main window, one control focused at each
// new showing, dark slate with a frame, the product name in red at its edge,
// Return for its OK (or the focused button) and Escape for its way out. Every
// event goes through the device window's one event path; the window itself
// decides nothing.
#pragma once

#include <QColor>
#include <QMenu>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/face/device_face.h"
#include "core/windows/form_frame.h"
#include "core/windows/form_host.h"
#include "ui/windows/main_window.h"

namespace tempolaris::ui {

// The slate of the two parameter windows, and their titles' size.
inline const QColor kParamsSlate(64, 73, 85);
constexpr int kParamsTitlePx = 16;

class FormWindow : public QWidget {
 public:
  // opacity applies where the window system composites.
  FormWindow(MainWindow& main, const FormHost& host, FormId id, const QString& title, QSize size,
             QColor background, double opacity = 1.0);

 protected:
  // Shown or hidden and placed as the core says; a new showing gives the
  // focus to the control chosen for it.
  void RenderFrame(const FrameFace& frame);
  void FocusAtEachShowing(QWidget* control) { focus_at_showing_ = control; }
  bool Shown() const { return host_.FormVisible(id_); }
  // Runs a core handler through the one event path.
  void Dispatch(const std::function<void()>& handler);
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

 private:
  MainWindow& main_;
  const FormHost& host_;
  FormId id_;
  QWidget* focus_at_showing_ = nullptr;
  int applied_showings_ = 0;
  QColor background_;
  std::function<void()> ok_;
  std::function<void()> escape_;
  QMenu* back_menu_ = nullptr;
};

}  // namespace tempolaris::ui
