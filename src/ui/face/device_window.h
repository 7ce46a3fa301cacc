// The device's window: a frameless face that forwards each user and timer
// event to the Device and then projects the Device's face onto its
// controls. It decides nothing about the device itself: every event runs
// one handler of the device and then one Render().
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/device/device.h"
#include "core/face/lcd_speech.h"
#include "ui/face/cursor_key.h"
#include "ui/face/device_key.h"
#include "ui/face/exit_panel.h"
#include "ui/face/lcd_panel.h"
#include "ui/face/led.h"
#include "ui/face/menu_panel.h"
#include "ui/face/mode_panel.h"
#include "ui/face/popup_menu.h"
#include "ui/face/ringing_alert.h"
#include "ui/face/side_strip.h"
#include "ui/windows/main_window.h"

namespace tempolaris::ui {

class DeviceWindow : public MainWindow {
 public:
  explicit DeviceWindow(Device& device, QWidget* parent = nullptr);

  // Projects the whole face of the device onto the controls, then renders
  // every window added.
  void Render();
  // The one event path of every window: the handler, then one Render().
  void Dispatch(const std::function<void()>& handler) override;
  // A window of the device exists: render brings it in line with the core
  // after every event. Whether its menu entries open it is the device's to say.
  void AddForm(std::function<void()> render);

  // Events from outside the window, forwarded and rendered.
  void OnTimer(TimerId id, std::int64_t due_ms);
  void OnInstanceMessage(std::uint32_t first, std::uint32_t second);
  void OnTerminationRequested();
  void OnRingingNoticeAction(RingingNoticeAction action);
  // Renders and repaints the LCD before returning.
  void RepaintLcdNow();

  // The controls, for tests and for screen readers' sake named as on the device.
  LcdPanel& Lcd() { return *lcd_; }
  const QWidget& Cursor() const { return *cursor_; }
  ModePanel& Modes() { return *modes_; }
  Led& ChannelLed(int channel) { return *channel_leds_[channel - 1]; }
  DeviceKey& QuittierungKey() { return *quittierung_; }
  DeviceKey& BackLightKey() { return *backlight_; }
  DeviceKey& AlarmChooseKey() { return *alarm_choose_; }
  DeviceKey& AlarmDeleteKey() { return *alarm_delete_; }
  DeviceKey& AlarmSetKey() { return *alarm_set_; }
  CursorKey& CursorKeyTo(ArrowDirection direction) {
    return *cursor_keys_[static_cast<int>(direction)];
  }
  SideStrip& Strip() { return *strip_; }
  ExitPanel& ExitQuestion() { return *exit_panel_; }
  MenuPanel& Menu() { return *menu_panel_; }
  PopupMenu& Popup() { return *popup_; }
  const QLabel& VersionI() const { return *version_i_; }
  const QLabel& VersionII() const { return *version_ii_; }
  const RingingAlert& Ringing() const { return *ringing_alert_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A key of the keyboard that presses a key of the device.
  struct Shortcut {
    int qt_key;
    QAbstractButton* button;
    ShortcutKey key;
  };

  // A device handler as a slot that dispatches it.
  std::function<void()> Call(void (Device::*handler)());
  void Bind(QAbstractButton* button, std::function<void()> handler);
  void AddShortcut(int qt_key, QAbstractButton* button, ShortcutKey key, const QString& key_name);
  void PressFromKeyboard(const Shortcut& shortcut);

  void BuildChannelLeds();
  void BuildKeys();
  void BuildCursorKeys();
  void BuildVersionLabels();
  void BuildShell();
  void BuildShortcuts();
  void WireModePanel();
  void PaintOfTheDevice();
  bool IsBarePlate(const QPoint& pos) const;
  void OpenPopup(const QPoint& global_pos);
  void OpenPopupOverLcd();

  void RenderLcd(const DeviceFace& face);
  void RenderLeds(const DeviceFace& face);
  void RenderKeys(const DeviceFace& face);
  void RenderLabels(const DeviceFace& face);
  void RenderShell(const DeviceFace& face);
  // The menu entries and " i", enabled where their window exists.
  void RenderOpeners(const DeviceFace& face);
  void RenderPosition(const DeviceFace& face);

  Device& device_;
  LcdPanel* lcd_ = nullptr;
  QWidget* cursor_ = nullptr;
  ModePanel* modes_ = nullptr;
  std::array<Led*, kChannelCount> channel_leds_{};
  DeviceKey* quittierung_ = nullptr;
  DeviceKey* backlight_ = nullptr;
  DeviceKey* alarm_choose_ = nullptr;
  DeviceKey* alarm_delete_ = nullptr;
  DeviceKey* alarm_set_ = nullptr;
  std::array<CursorKey*, 4> cursor_keys_{};
  QLabel* version_i_ = nullptr;
  QLabel* version_ii_ = nullptr;
  SideStrip* strip_ = nullptr;
  MenuPanel* menu_panel_ = nullptr;
  ExitPanel* exit_panel_ = nullptr;
  PopupMenu* popup_ = nullptr;
  std::unique_ptr<RingingAlert> ringing_alert_;
  LcdSpeech lcd_speech_;
  std::vector<Shortcut> shortcuts_;
  std::vector<std::function<void()>> form_renders_;

  QPixmap plate_;
  bool exposed_ = false;
  // A show already counted as the paint that its first exposure would be.
  bool show_counted_ = false;
  FocusTarget applied_focus_ = FocusTarget::None;
  std::optional<QPoint> applied_face_position_;
  std::optional<QPoint> drag_offset_;
};

}  // namespace tempolaris::ui
