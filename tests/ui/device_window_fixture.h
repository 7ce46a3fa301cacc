// The device window over the device on virtual time: timers fire only when a
// test advances the scheduler, and they reach the device through the window,
// as the Qt timers do in the program.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "fake/virtual_platform.h"
#include "ui/face/device_window.h"

namespace tempolaris::ui {

inline QString AccessibleText(QWidget& widget, QAccessible::Text which) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
  return iface ? iface->text(which) : QStringLiteral("<no interface>");
}

inline QString AccessibleName(QWidget& widget) {
  return AccessibleText(widget, QAccessible::Name);
}

class DeviceWindowTest : public ::testing::Test {
 protected:
  DeviceWindowTest() {
    clock.SetPcStart(CivilTime{2026, 12, 15, 10, 0, 30, 250});
    scheduler.SetHandler([this](TimerId id, std::int64_t due) { window.OnTimer(id, due); });
  }

  testing::VirtualScheduler scheduler;
  testing::VirtualClock clock{scheduler};
  testing::RecordingSound sound{scheduler};
  testing::MemorySettings settings;
  testing::RecordingAutostart autostart;
  testing::FakeHost host;
  testing::FakeInstance instance;
  testing::RecordingWindow window_port{scheduler};
  testing::RecordingNotifications notifications{scheduler};
  testing::MemoryJournal journal;
  Device device{Ports{scheduler, clock, sound, settings, autostart, host, instance, window_port,
                      notifications, journal}};
  DeviceWindow window{device};

  const DeviceFace& Face() const { return device.Face(); }
  LcdRow& Row(int index) { return window.Lcd().Row(index); }

  // Creation, then the first show: what the program does at start.
  void Start() {
    device.FormCreate();
    window.Render();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // A left click in the middle of a control, delivered as the window system would.
  void Click(QWidget& control, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&control, button, {}, control.rect().center());
  }
};

// Started: created and shown, so the first paint has run.
class StartedDeviceWindowTest : public DeviceWindowTest {
 protected:
  void SetUp() override { Start(); }
};

}  // namespace tempolaris::ui
