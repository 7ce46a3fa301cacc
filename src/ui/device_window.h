// The device's window: a frameless face that forwards each user and timer
// event to the Device and then projects the Device's face onto its
// controls. It decides nothing about the device itself.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

#include "core/device.h"
#include "ui/device_key.h"
#include "ui/lcd_panel.h"
#include "ui/led.h"
#include "ui/mode_panel.h"

namespace tempolaris::ui {

class DeviceWindow : public QWidget {
 public:
  explicit DeviceWindow(Device& device, QWidget* parent = nullptr);

  // Projects the whole face of the device onto the controls.
  void Render();

  // Events from outside the window, forwarded and rendered.
  void OnTimer(TimerId id);
  void OnInstanceMessage(std::uint32_t first, std::uint32_t second);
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
  const QLabel& VersionI() const { return *version_i_; }
  const QLabel& VersionII() const { return *version_ii_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildChannelLeds();
  void BuildKeys();
  void BuildVersionLabels();
  void OnExposed();
  void RenderLcd(const DeviceFace& face);
  void RenderLeds(const DeviceFace& face);
  void RenderKeys(const DeviceFace& face);
  void RenderLabels(const DeviceFace& face);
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
  QLabel* version_i_ = nullptr;
  QLabel* version_ii_ = nullptr;

  QPixmap plate_;
  bool exposed_ = false;
  std::optional<QPoint> applied_face_position_;
  std::optional<QPoint> drag_offset_;
};

}  // namespace tempolaris::ui
