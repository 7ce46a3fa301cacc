// What the device window shows of the device, and which device handler each
// of its events reaches.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "fake/virtual_platform.h"
#include "ui/device_window.h"

namespace tempolaris::ui {
namespace {

using testing::FakeHost;
using testing::FakeInstance;
using testing::MemorySettings;
using testing::RecordingAutostart;
using testing::RecordingSound;
using testing::RecordingWindow;
using testing::VirtualClock;
using testing::VirtualScheduler;

QString AccessibleText(QWidget& widget, QAccessible::Text which) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
  return iface ? iface->text(which) : QStringLiteral("<no interface>");
}

QString AccessibleName(QWidget& widget) {
  return AccessibleText(widget, QAccessible::Name);
}

class DeviceWindowTest : public ::testing::Test {
 protected:
  VirtualScheduler scheduler;
  VirtualClock clock{scheduler};
  RecordingSound sound{scheduler};
  MemorySettings settings;
  RecordingAutostart autostart;
  FakeHost host;
  FakeInstance instance;
  RecordingWindow window_port{scheduler};
  Device device{Ports{scheduler, clock, sound, settings, autostart, host, instance, window_port}};
  DeviceWindow window{device};

  DeviceFace& Face() { return device.MutableFace(); }
  LcdRow& Row(int index) { return window.Lcd().Row(index); }

  void ShowAndWait() {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

TEST_F(DeviceWindowTest, RowsShowTheirWindows1252TextAsUnicodeToEyesAndScreenReaders) {
  // 0xFC is ü and 0x80 the euro sign: Latin-1 would get the second wrong.
  Face().lcd.row0 = "   07:05:09   15.12.2026";
  Face().lcd.row1 = "   07:05 Fr\xFCh \x80 5     ";
  window.Render();

  EXPECT_EQ(Row(0).Text(), QStringLiteral("   07:05:09   15.12.2026"));
  EXPECT_EQ(Row(1).Text(), QStringLiteral("   07:05 Früh € 5     "));
  EXPECT_EQ(AccessibleName(Row(0)), Row(0).Text());
  EXPECT_EQ(AccessibleName(Row(1)), Row(1).Text());
}

TEST_F(DeviceWindowTest, LcdColoursAndCursorBarFollowTheFace) {
  Face().lcd.text_color = 0xFFFFFF;
  Face().lcd.background_color = 0xFF8080;  // blue LCD, lit
  Face().cursor = CursorBar{true, 88, 101, 29, 4};
  window.Render();

  EXPECT_EQ(window.Lcd().Background(), QColor(128, 128, 255));
  EXPECT_EQ(Row(0).Color(), QColor(255, 255, 255));
  EXPECT_EQ(Row(1).Color(), QColor(255, 255, 255));
  EXPECT_TRUE(window.Cursor().isVisibleTo(&window));
  EXPECT_EQ(window.Cursor().geometry(), QRect(88, 101, 29, 4));
  EXPECT_EQ(window.Cursor().palette().color(QPalette::Window), QColor(255, 255, 255));

  Face().lcd.text_color = 0x008000;
  Face().cursor.visible = false;
  window.Render();
  EXPECT_EQ(Row(1).Color(), QColor(0, 128, 0));
  EXPECT_FALSE(window.Cursor().isVisibleTo(&window));
}

TEST_F(DeviceWindowTest, LedsShowTheirColourAndTellScreenReadersWhetherTheyAreLit) {
  device.ModeLedOffColor = kModeLedOffColorBlue;
  Face().mode_leds = {0, kModeLedOnColorBlue, kModeLedOffColorBlue, kModeLedBlinkColor,
                     kModeLedOffColorBlue};
  Face().channel_leds = {0, kChannelLedOffColor, kChannelLedAlertColor, kChannelLedOnColor,
                        kChannelLedOffColor};
  window.Render();

  struct Expected {
    Led& led;
    const char* name;
    QColor color;
    const char* state;
  };
  const Expected cases[] = {
      {window.Modes().ModeLed(1), "LED Uhrenbetrieb", QColor(128, 128, 255), "an"},
      {window.Modes().ModeLed(2), "LED Alarmbetrieb", QColor(0, 0, 100), "aus"},
      {window.Modes().ModeLed(3), "LED Uhr  stellen", QColor(255, 255, 0), "an"},
      {window.Modes().ModeLed(4), "LED Alarmeingabe", QColor(0, 0, 100), "aus"},
      {window.ChannelLed(1), "LED K 1", QColor(0x53, 0x09, 0x30), "aus"},
      {window.ChannelLed(2), "LED K 2", QColor(255, 0, 0), "an"},
      {window.ChannelLed(3), "LED K 3", QColor(255, 128, 0), "an"},
      {window.ChannelLed(4), "LED K 4", QColor(0x53, 0x09, 0x30), "aus"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccessibleName(c.led), QString::fromUtf8(c.name));
    EXPECT_EQ(c.led.Color(), c.color);
    EXPECT_EQ(AccessibleText(c.led, QAccessible::Description), QString::fromUtf8(c.state));
  }
}

TEST_F(DeviceWindowTest, KeysCarryTheirCaptionsAndTheFacesPressedAndEnabledStates) {
  // In turn, so each key is released again; 0 is no key down.
  for (int pressed : {3, 2, 0, 4}) {
    Face().pressed_mode_key = pressed;
    window.Render();
    for (int mode = 1; mode <= kModeCount; ++mode) {
      EXPECT_EQ(window.Modes().Key(mode).isChecked(), mode == pressed)
          << "mode " << mode << " with key " << pressed << " down";
    }
  }

  Face().alarm_choose_enabled = false;
  Face().alarm_delete_enabled = true;
  Face().alarm_set_enabled = false;
  window.Render();
  EXPECT_FALSE(window.AlarmChooseKey().isEnabled());
  EXPECT_TRUE(window.AlarmDeleteKey().isEnabled());
  EXPECT_FALSE(window.AlarmSetKey().isEnabled());

  const std::pair<QWidget*, const char*> names[] = {
      {&window.QuittierungKey(), "Alarm Quittieren"},
      {&window.BackLightKey(), "BackLight"},
      {&window.AlarmChooseKey(), "Auswahl"},
      {&window.AlarmDeleteKey(), "Löschen"},
      {&window.AlarmSetKey(), "OK"},
      {&window.Modes().Key(1), "Uhrenbetrieb"},
      {&window.Modes().Key(2), "Alarmbetrieb"},
      {&window.Modes().Key(3), "Uhr  stellen"},
      {&window.Modes().Key(4), "Alarmeingabe"},
  };
  for (const auto& [key, name] : names) {
    EXPECT_EQ(AccessibleName(*key), QString::fromUtf8(name));
  }
}

TEST_F(DeviceWindowTest, AModeKeyDoesNotLatchOnItsOwn) {
  Face().pressed_mode_key = 1;
  ShowAndWait();
  Face().pressed_mode_key = 1;
  window.Render();

  QTest::mouseClick(&window.Modes().Key(2), Qt::LeftButton);
  EXPECT_FALSE(window.Modes().Key(2).isChecked());
  EXPECT_TRUE(window.Modes().Key(1).isChecked());
}

TEST_F(DeviceWindowTest, VersionLabelsShowTheFacesTexts) {
  Face().version_i = "Version 1.0 – Test";
  Face().version_ii = "Kontakt: ä@example.org";
  Face().version_ii_color = 0x000000;
  window.Render();

  EXPECT_EQ(window.VersionI().text(), QStringLiteral("Version 1.0 – Test"));
  EXPECT_EQ(window.VersionII().text(), QStringLiteral("Kontakt: ä@example.org"));
  EXPECT_EQ(window.VersionII().palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// Events reach the device only through the window; after each, the window
// shows the outcome.
class StartedDeviceWindowTest : public DeviceWindowTest {
 protected:
  void SetUp() override {
    device.FormCreate();
    window.Render();
    ShowAndWait();
  }
};

TEST_F(StartedDeviceWindowTest, FirstExposureRunsTheFirstPaintAndShowsItsRows) {
  EXPECT_FALSE(device.FirstPaint);
  EXPECT_EQ(device.Modus, 1);
  EXPECT_EQ(Row(1).Text(), QStringLiteral("  Keine Alarme          "));
  EXPECT_EQ(Row(0).Text(), QString::fromStdString(device.Face().lcd.row0));
  EXPECT_FALSE(Row(0).Text().trimmed().isEmpty());
  EXPECT_TRUE(window.Modes().Key(1).isChecked());
}

TEST_F(StartedDeviceWindowTest, OnlyExposureCountsAsAPaintOfTheDevice) {
  Face().menu_panel_visible = true;  // every paint of the device hides it
  window.update();
  window.Lcd().Row(0).repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(device.Face().menu_panel_visible);

  window.hide();
  QCoreApplication::processEvents();
  ShowAndWait();
  EXPECT_FALSE(device.Face().menu_panel_visible);
}

TEST_F(StartedDeviceWindowTest, ChannelLedClickPlaysThatChannelsSound) {
  QTest::mouseClick(&window.ChannelLed(2), Qt::LeftButton);
  ASSERT_FALSE(sound.events.empty());
  EXPECT_EQ(sound.events.back().what, "RSOUND2");
}

TEST_F(StartedDeviceWindowTest, BackLightKeyDimsTheLcdAndRepaintsIt) {
  const QColor lit = window.Lcd().Background();
  QTest::mouseClick(&window.BackLightKey(), Qt::LeftButton);
  EXPECT_EQ(device.Params.BackLightOn, 0);
  EXPECT_EQ(window.Lcd().Background(), QColor(0x00, 0x30, 0xA8));  // 0xA83000, blue unlit
  QTest::mouseClick(&window.BackLightKey(), Qt::LeftButton);
  EXPECT_EQ(window.Lcd().Background(), lit);
}

TEST_F(StartedDeviceWindowTest, QuittierungKeyReachesTheAcknowledgement) {
  device.Modus = 2;  // the key acts only in alarm mode
  settings.writes.clear();
  QTest::mouseClick(&window.QuittierungKey(), Qt::LeftButton);
  EXPECT_NE(std::find(settings.writes.begin(), settings.writes.end(), "Alarm-Parameter"),
            settings.writes.end());
}

TEST_F(StartedDeviceWindowTest, DraggingThePlateMovesTheWindowButDraggingTheLcdDoesNot) {
  const QPoint start = window.pos();
  const QPoint plate(20, 160);  // bare plate left of the name band
  QTest::mousePress(&window, Qt::LeftButton, {}, plate);
  QTest::mouseMove(&window, plate + QPoint(30, 12));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, plate + QPoint(30, 12));
  EXPECT_EQ(window.pos(), start + QPoint(30, 12));
  EXPECT_EQ(device.Face().window_left, window.x());
  EXPECT_EQ(device.Face().window_top, window.y());

  const QPoint moved = window.pos();
  LcdPanel& lcd = window.Lcd();
  QTest::mousePress(&lcd, Qt::LeftButton, {}, QPoint(200, 30));
  QTest::mouseMove(&lcd, QPoint(230, 45));
  QTest::mouseRelease(&lcd, Qt::LeftButton, {}, QPoint(230, 45));
  EXPECT_EQ(window.pos(), moved);
}

TEST_F(DeviceWindowTest, StoredPositionOffEveryScreenIsMovedOntoOneAndReported) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Face().window_left = screen.right() + 4000;
  Face().window_top = screen.top() - 3000;
  window.Render();
  ShowAndWait();

  EXPECT_EQ(window.pos(), QPoint(screen.right() + 1 - window.width(), screen.top()));
  EXPECT_EQ(device.Face().window_left, window.x());
  EXPECT_EQ(device.Face().window_top, window.y());
}

TEST_F(DeviceWindowTest, StoredPositionOnAScreenIsKept) {
  Face().window_left = 30;
  Face().window_top = 40;
  window.Render();
  ShowAndWait();
  EXPECT_EQ(window.pos(), QPoint(30, 40));
}

}  // namespace
}  // namespace tempolaris::ui
