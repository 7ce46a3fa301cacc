// What the device window shows of the device, and which device handler each
// of its events reaches.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "core/text/cp1252_text.h"
#include "device_window_fixture.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {
namespace {

// Sends clicks, key presses and drags to the window's widgets, then compares what they show with
// the device's face, editors and settings and with what the recording ports took down. Virtual
// time moves only through scheduler.AdvanceBy, so a row or LED that changes between two calls of
// it changed because of the input. Tests that need a clock time, an alarm or a position in place
// beforehand build on DeviceWindowTest and call Start after setting it; StartedDeviceWindowTest
// has the window shown already. Two small helpers count accessibility events and show events, so
// that a test can prove silence as well as speech.
TEST(LcdRowTest, ShowsWindows1252TextAsUnicodeToEyesAndScreenReaders) {
  LcdRow row(nullptr);
  // 0xFC is ü and 0x80 the euro sign: Latin-1 would get the second wrong.
  row.SetText("   07:05 Fr\xFCh \x80 5     ");
  EXPECT_EQ(row.Text(), QStringLiteral("   07:05 Früh € 5     "));
  EXPECT_EQ(AccessibleName(row), row.Text());
}

// The same comparison runs in three states, so a widget that is set once and not refreshed after a
// click fails in the second or third. The rows are decoded as UTF-8 here although the device
// writes Windows-1252; the two agree only while the rows hold plain ASCII, as they do in these
// states.
TEST_F(StartedDeviceWindowTest, RowsColoursAndCursorBarFollowTheFace) {
  auto expect_lcd_as_face = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Row(0).Text(), QString::fromStdString(Face().lcd.row0));
    EXPECT_EQ(Row(1).Text(), QString::fromStdString(Face().lcd.row1));
    EXPECT_EQ(AccessibleName(Row(0)), Row(0).Text());
    const QColor text = ToQColor(Face().lcd.text_color);
    EXPECT_EQ(Row(0).Color(), text);
    EXPECT_EQ(Row(1).Color(), text);
    EXPECT_EQ(window.Lcd().Background(), ToQColor(Face().lcd.background_color));
    const CursorBar& bar = Face().cursor;
    // The bar counts as shown when it fills its background, not when its widget is visible. Its
    // geometry and colour are compared even while it is dark.
    EXPECT_EQ(window.Cursor().autoFillBackground(), bar.visible);
    EXPECT_EQ(window.Cursor().geometry(), QRect(bar.left, bar.top, bar.width, bar.height));
    EXPECT_EQ(window.Cursor().palette().color(QPalette::Window), text);
  };
  expect_lcd_as_face("clock mode");
  // Checked against a fixed value as well, since the comparison above would also pass if face and
  // window were wrong together.
  EXPECT_FALSE(window.Cursor().autoFillBackground());

  Click(window.Modes().Key(3));  // clock setting: the bar stands under the hour
  expect_lcd_as_face("clock setting");
  EXPECT_TRUE(window.Cursor().autoFillBackground());

  Click(window.BackLightKey());
  expect_lcd_as_face("back light off");
}

TEST_F(StartedDeviceWindowTest, LedsAreLitAsTheFaceSaysAndTellScreenReaders) {
  // The default blue scheme: a green-scheme comparison would call every dark LED lit.
  Click(window.Modes().Key(2));
  // Holds a reference to the LED, so the table must not outlive the window.
  struct Expected {
    Led& led;
    const char* name;
    QColor color;
    const char* state;
  };
  const QColor mode_dark(0, 0, 100);
  const QColor channel_dark(0x53, 0x09, 0x30);
  // The spoken name is put together from caption and state, so the second row expects "LED
  // Alarmbetrieb: an". The two spaces in "Uhr  stellen" belong to the caption and must stay.
  const Expected cases[] = {
      {window.Modes().ModeLed(1), "LED Uhrenbetrieb", mode_dark, "aus"},
      {window.Modes().ModeLed(2), "LED Alarmbetrieb", QColor(128, 128, 255), "an"},
      {window.Modes().ModeLed(3), "LED Uhr  stellen", mode_dark, "aus"},
      {window.Modes().ModeLed(4), "LED Alarmeingabe", mode_dark, "aus"},
      {window.ChannelLed(1), "LED K 1", channel_dark, "aus"},
      {window.ChannelLed(2), "LED K 2", channel_dark, "aus"},
      {window.ChannelLed(3), "LED K 3", channel_dark, "aus"},
      {window.ChannelLed(4), "LED K 4", channel_dark, "aus"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AccessibleName(c.led), QString::fromUtf8(c.name) + ": " + c.state);
    EXPECT_EQ(c.led.Color(), c.color);
    EXPECT_EQ(AccessibleText(c.led, QAccessible::Description), QString::fromUtf8(c.state));
  }

  // Alarm entry lights the channel of the entry under edit.
  Click(window.Modes().Key(4));
  // Channels count from 1, and channel_leds is indexed with the same number. The expectation comes
  // from the face, as the lit channel depends on the entry under edit.
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(window.ChannelLed(channel).Lit(), Face().ChannelLedLit(channel));
    EXPECT_EQ(window.ChannelLed(channel).Color(), ToQColor(Face().channel_leds[channel]));
  }
}

// The accessibility events sent meanwhile, by the object they came from.
class AccessibleEvents {
 public:
  // Qt takes a plain function pointer as update handler, so the lambda can capture nothing and
  // finds the list through the static seen_. That pointer is set before the handler is installed,
  // or an early event would go through null. Accessibility is switched on because Qt drops update
  // events while it is inactive, and a count of zero would then prove nothing.
  AccessibleEvents() {
    seen_ = &objects_;
    QAccessible::setActive(true);
    previous_ = QAccessible::installUpdateHandler(
        [](QAccessibleEvent* event) { seen_->push_back(event->object()); });
  }
  // The former handler goes back first; clearing seen_ before that would leave a moment in which
  // an event is written through null.
  ~AccessibleEvents() {
    QAccessible::installUpdateHandler(previous_);
    seen_ = nullptr;
  }
  // The recorded pointers are only compared and never followed, so an object may be gone by the
  // time it is counted.
  int From(const QObject& object) const {
    return static_cast<int>(std::count(objects_.begin(), objects_.end(), &object));
  }

 private:
  // Shared by all instances, so only one may be alive at a time.
  static inline std::vector<const QObject*>* seen_ = nullptr;
  std::vector<const QObject*> objects_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(StartedDeviceWindowTest, BlinkingLedsSayBlinktOnceAndTheBlinksSendNoEvents) {
  Click(window.Modes().Key(4));  // alarm entry: its LED and the cursor bar blink
  // Ten blinks take 3000 ms, so 300 ms lets one pass before the name is read.
  scheduler.AdvanceBy(300);
  Led& entry_led = window.Modes().ModeLed(4);
  EXPECT_EQ(AccessibleName(entry_led), QStringLiteral("LED Alarmeingabe: blinkt"));
  {
    // Listening starts after the LED has begun to blink, so the change to "blinkt" is not counted,
    // and ends with the block, before the next key changes the names again.
    AccessibleEvents events;
    scheduler.AdvanceBy(3000);  // ten blinks
    EXPECT_EQ(events.From(entry_led), 0);
    EXPECT_EQ(events.From(window.Cursor()), 0);
    EXPECT_EQ(AccessibleName(entry_led), QStringLiteral("LED Alarmeingabe: blinkt"));
  }

  Click(window.Modes().Key(2));  // alarm mode: its LED lit steadily, entry's dark
  EXPECT_EQ(AccessibleName(entry_led), QStringLiteral("LED Alarmeingabe: aus"));
  EXPECT_EQ(AccessibleName(window.Modes().ModeLed(2)), QStringLiteral("LED Alarmbetrieb: an"));
  // Two blink periods more: a blink still running from alarm entry would show up in the name here.
  scheduler.AdvanceBy(600);
  EXPECT_EQ(AccessibleName(entry_led), QStringLiteral("LED Alarmeingabe: aus"));
}

// The LCD holds the window's focus: a screen reader reads both rows as the
// window comes forward, the time as it is when asked and not at each tick,
// and the keys still press the device's keys.
TEST_F(StartedDeviceWindowTest, TheLcdHoldsTheFocusAndIsReadAsItShowsWhenAsked) {
  window.activateWindow();
  // The focus is given to the window itself, and must end up on the LCD.
  window.setFocus();
  EXPECT_EQ(window.focusWidget(), &window.Lcd());
  QAccessibleInterface* lcd = QAccessible::queryAccessibleInterface(&window.Lcd());
  ASSERT_NE(lcd, nullptr);
  EXPECT_EQ(lcd->role(), QAccessible::StaticText);
  EXPECT_TRUE(lcd->state().focusable);
  // Reads the face anew at each call, so the expectation moves with the clock. simplified() drops
  // the padding: "  Keine Alarme          " is read as "Keine Alarme", and a comma parts the two
  // rows.
  const auto reading = [&] {
    return QString::fromStdString(Cp1252ToUtf8(Face().lcd.row0)).simplified() +
           QStringLiteral(", ") +
           QString::fromStdString(Cp1252ToUtf8(Face().lcd.row1)).simplified();
  };
  EXPECT_EQ(AccessibleName(window.Lcd()), reading());
  {
    AccessibleEvents events;
    scheduler.AdvanceBy(3000);
    EXPECT_EQ(events.From(window.Lcd()), 0) << "a tick is told to no one";
    EXPECT_EQ(AccessibleName(window.Lcd()), reading()) << "yet read as it is now";
  }

  QTest::keyClick(&window.Lcd(), Qt::Key_4);
  EXPECT_EQ(device.Editors().Modus(), kModeAlarmEntry);
  // One step right takes the cursor from the channel to the hour, which begins at column 3.
  QTest::keyClick(&window.Lcd(), Qt::Key_Right);
  EXPECT_EQ(device.Editors().CursorCol(), 3);
}

// Counts the times a widget came to show.
class ShowCounter : public QObject {
 public:
  // Returning false lets the event go on to the widget; the filter only watches.
  bool eventFilter(QObject*, QEvent* event) override {
    shows += event->type() == QEvent::Show ? 1 : 0;
    return false;
  }
  int shows = 0;
};

// What changes is told once, in a notice that comes to show with the words.
TEST_F(StartedDeviceWindowTest, EachEditIsToldInANoticeAsItHappens) {
  const ReaderNotice& told = window.Lcd().Told();
  ShowCounter counter;
  // Told() and Notice() give const access, while installing a filter needs a mutable widget. The
  // counter is a local and is destroyed before the window, and Qt drops a destroyed filter by
  // itself.
  const_cast<QWidget&>(told.Notice()).installEventFilter(&counter);
  QTest::keyClick(&window.Lcd(), Qt::Key_4);
  EXPECT_TRUE(told.Showing());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&told.Notice()))->role(),
            QAccessible::Notification);
  // Mode, entry and field in one notice. With the clock started at 10:00:30 and no alarm stored,
  // the new entry proposes 10:05.
  EXPECT_EQ(told.Text().text(), QStringLiteral("Alarmeingabe. K1 10:05. Kanal 1"));
  QTest::keyClick(&window.Lcd(), Qt::Key_Right);
  EXPECT_EQ(told.Text().text(), QStringLiteral("Stunde 10"));
  QTest::keyClick(&window.Lcd(), Qt::Key_Up);
  EXPECT_EQ(told.Text().text(), QStringLiteral("Stunde 11"));
  // One show each for the mode key, the step right and the step up. A notice that merely changed
  // its words while visible would send no show event and leave the count at 1.
  EXPECT_EQ(counter.shows, 3) << "each told as it comes to show";
  scheduler.AdvanceBy(3000);
  EXPECT_EQ(counter.shows, 3) << "nothing more to tell as the clock runs";
}

TEST_F(StartedDeviceWindowTest, ModeKeysLatchAsTheDeviceSaysAndAlarmKeysFollowTheMode) {
  struct Step {
    int mode;
    bool alarm_keys_enabled;
  };
  // The device starts in mode 1, so with this order each step is a real change of mode, and the
  // alarm keys are seen both going on and going off again.
  for (const Step& step : {Step{3, false}, Step{4, true}, Step{2, false}, Step{1, false}}) {
    SCOPED_TRACE(step.mode);
    Click(window.Modes().Key(step.mode));
    EXPECT_EQ(device.Editors().Modus(), step.mode);
    // Goes through all keys, so that a second key left latched is found too.
    for (int mode = 1; mode <= kModeCount; ++mode) {
      EXPECT_EQ(window.Modes().Key(mode).isChecked(), mode == step.mode) << "key " << mode;
    }
    EXPECT_EQ(window.AlarmChooseKey().isEnabled(), step.alarm_keys_enabled);
    EXPECT_EQ(window.AlarmDeleteKey().isEnabled(), step.alarm_keys_enabled);
  }
  // Clock setting enables "OK" and leaves the other two as they were.
  Click(window.Modes().Key(3));
  EXPECT_TRUE(window.AlarmSetKey().isEnabled());
  EXPECT_FALSE(window.AlarmChooseKey().isEnabled());
}

// A checkable button left to itself would toggle off at this click, and no mode key would then be
// down.
TEST_F(StartedDeviceWindowTest, TheKeyAlreadyDownStaysDownWhenClickedAgain) {
  ASSERT_TRUE(window.Modes().Key(1).isChecked());
  Click(window.Modes().Key(1));
  EXPECT_TRUE(window.Modes().Key(1).isChecked());
}

// Start is not called: the names must be there before the device is created and the window shown.
TEST_F(DeviceWindowTest, EveryKeyIsAPushButtonNamedAsOnTheDevice) {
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
      {&window.CursorKeyTo(ArrowDirection::Left), "Cursor links"},
      {&window.CursorKeyTo(ArrowDirection::Right), "Cursor rechts"},
      {&window.CursorKeyTo(ArrowDirection::Up), "Cursor hoch"},
      {&window.CursorKeyTo(ArrowDirection::Down), "Cursor runter"},
      {&window.Strip().ExitButton(), "Alarmuhr aus"},
      {&window.Strip().TaskbarButton(), "Uhr bei Seite stellen"},
      {&window.Strip().PopUpButton(), "Menü"},
      {&window.Strip().InfoButton(), "Programminformation"},
  };
  for (const auto& [key, name] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AccessibleName(*key), QString::fromUtf8(name));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(key);
    ASSERT_NE(iface, nullptr);
    // Qt reports a checkable button as CheckBox and a plain one as Button, so keys that latch need
    // the second role.
    EXPECT_TRUE(iface->role() == QAccessible::Button || iface->role() == QAccessible::CheckBox);
  }
}

TEST_F(DeviceWindowTest, VersionLabelsShowTheFacesTextsAndDarkenAtTheHighlightMoment) {
  // The first tick of the hour shortly before its 58th second darkens the contact line.
  clock.SetPcStart(CivilTime{2026, 12, 15, 20, 0, 57, 500});
  Start();
  EXPECT_EQ(window.VersionI().text(), QString::fromStdString(Face().version_i));
  EXPECT_EQ(window.VersionII().text(), QString::fromStdString(Face().version_ii));
  // Two empty texts would pass the comparison above.
  EXPECT_FALSE(window.VersionII().text().isEmpty());
  EXPECT_EQ(window.VersionII().palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));

  // From 57.5 to 58.5 seconds, across the 58th. Waiting for exposure in Start runs in real time
  // and does not use up any of this.
  scheduler.AdvanceBy(1000);
  EXPECT_EQ(window.VersionII().palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(DeviceWindowTest, ShowingTheWindowRunsTheFirstPaintEvenBeforeItIsExposed) {
  device.FormCreate();
  window.Render();
  // Must still be pending here, or the check after show() would say nothing about show().
  ASSERT_TRUE(device.Shell().FirstPaintPending());
  window.show();  // no wait: the offscreen window is exposed only later
  EXPECT_FALSE(device.Shell().FirstPaintPending());
  EXPECT_EQ(device.Editors().Modus(), 1);
  // The row is padded to the LCD's 24 characters: 2 blanks, 12 letters and blank, 10 blanks.
  EXPECT_EQ(Row(1).Text(), QStringLiteral("  Keine Alarme          "));
  EXPECT_TRUE(window.Modes().Key(1).isChecked());
}

TEST_F(StartedDeviceWindowTest, ShowsAndExposuresCountAsPaintsOfTheDeviceButRepaintsDoNot) {
  // The open menu serves as the probe for the whole test: as long as it stays, the device has not
  // painted.
  Click(window.Strip().PopUpButton());
  ASSERT_TRUE(window.Menu().isVisible());
  // Every paint of the device hides the menu panel.
  window.update();
  window.Lcd().Row(0).repaint();
  // update() only posts its paint, unlike repaint(), so the events must run before the menu is
  // looked at.
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.Menu().isVisible());

  window.hide();
  QCoreApplication::processEvents();
  window.show();
  // Asks for the menu's own state relative to the window, so it is false only if the menu itself
  // was hidden, not because the window was.
  EXPECT_FALSE(window.Menu().isVisibleTo(&window));
}

TEST_F(StartedDeviceWindowTest, ChannelLedClickPlaysThatChannelsSound) {
  Click(window.ChannelLed(2));
  ASSERT_FALSE(sound.events.empty());
  EXPECT_EQ(sound.events.back().what, "RSOUND2");
}

TEST_F(StartedDeviceWindowTest, BackLightKeyDimsTheLcdAndLightsItAgain) {
  const QColor lit = window.Lcd().Background();
  Click(window.BackLightKey());
  EXPECT_EQ(device.Settings().Params().BackLightOn, 0);
  // The device's colour has red in its lowest byte: 0xA83000 is blue A8, green 30, red 00, the
  // reverse of QColor's order.
  EXPECT_EQ(window.Lcd().Background(), QColor(0x00, 0x30, 0xA8));  // 0xA83000, blue unlit
  Click(window.BackLightKey());
  EXPECT_EQ(window.Lcd().Background(), lit);
}

TEST_F(StartedDeviceWindowTest, QuittierungKeyReachesTheAcknowledgement) {
  Click(window.Modes().Key(2));  // the key acts only in alarm mode
  // Forgets what start and the mode key wrote, so a write found below comes from this click.
  settings.writes.clear();
  Click(window.QuittierungKey());
  EXPECT_NE(std::find(settings.writes.begin(), settings.writes.end(), "Alarm-Parameter"),
            settings.writes.end());
}

TEST_F(StartedDeviceWindowTest, CursorKeysStepTheClockInClockSetting) {
  Click(window.Modes().Key(3));
  // No virtual time passes in this test, so the keys alone can change the row, and up followed by
  // down must restore it exactly.
  const QString before = Row(0).Text();
  Click(window.CursorKeyTo(ArrowDirection::Up));
  EXPECT_NE(Row(0).Text(), before);
  Click(window.CursorKeyTo(ArrowDirection::Down));
  EXPECT_EQ(Row(0).Text(), before);

  const int bar_left = window.Cursor().x();
  Click(window.CursorKeyTo(ArrowDirection::Right));
  EXPECT_GT(window.Cursor().x(), bar_left);
  Click(window.CursorKeyTo(ArrowDirection::Left));
  EXPECT_EQ(window.Cursor().x(), bar_left);
}

TEST_F(DeviceWindowTest, ChooseAndDeleteKeysReachTheAlarmEntry) {
  TAlarmRecord alarm{};
  // Minutes since midnight, here 425, in agreement with Hour and Minute below.
  alarm.TimeSort = 7 * 60 + 5;
  alarm.Active = 1;
  alarm.Channel = 1;
  alarm.Hour = 7;
  alarm.Minute = 5;
  alarm.IsSet = 1;
  // Stored before Start, so that the device has it when alarm entry opens.
  settings.table[1] = alarm;
  Start();
  Click(window.Modes().Key(4));
  Click(window.AlarmChooseKey());
  EXPECT_TRUE(Row(1).Text().contains(QStringLiteral("07:05"))) << Row(1).Text().toStdString();
  Click(window.AlarmDeleteKey());
  EXPECT_EQ(device.Alarms().AlarmCount(), 0);
}

TEST_F(StartedDeviceWindowTest, DraggingTheBarePlateMovesTheWindowButDraggingAControlDoesNot) {
  const QPoint start = window.pos();
  const QPoint plate(20, 160);  // bare plate left of the name band
  QTest::mousePress(&window, Qt::LeftButton, {}, plate);
  // A single move of (30, 12) must shift the window by just that much, and the release must add
  // nothing.
  QTest::mouseMove(&window, plate + QPoint(30, 12));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, plate + QPoint(30, 12));
  EXPECT_EQ(window.pos(), start + QPoint(30, 12));
  EXPECT_EQ(Face().window_left, window.x());
  EXPECT_EQ(Face().window_top, window.y());

  const QPoint moved = window.pos();
  QWidget* controls[] = {&window.Lcd(), &window.Modes(), &window.Strip(), &window.AlarmSetKey(),
                         &window.CursorKeyTo(ArrowDirection::Up)};
  for (QWidget* control : controls) {
    SCOPED_TRACE(AccessibleName(*control).toStdString());
    const QPoint at = control->rect().center();
    QTest::mousePress(control, Qt::LeftButton, {}, at);
    QTest::mouseMove(control, at + QPoint(15, 5));
    QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(15, 5));
    // Compared with the place after the first drag, so a shift by any one control fails here and
    // in the rounds after it.
    EXPECT_EQ(window.pos(), moved);
  }
}

TEST_F(DeviceWindowTest, StoredPositionOffEveryScreenIsMovedOntoOneAndReported) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  settings.position.left = screen.right() + 4000;
  settings.position.top = screen.top() - 3000;
  Start();

  // QRect::right() is the last column inside, hence the + 1: on a screen from 0 to 799 a window
  // 300 wide lands at 500, its right edge flush with the screen's. The top is clamped to the
  // screen's top.
  EXPECT_EQ(window.pos(), QPoint(screen.right() + 1 - window.width(), screen.top()));
  EXPECT_EQ(Face().window_left, window.x());
  EXPECT_EQ(Face().window_top, window.y());
}

TEST_F(DeviceWindowTest, StoredPositionOnAScreenIsKept) {
  settings.position.left = 30;
  settings.position.top = 40;
  Start();
  EXPECT_EQ(window.pos(), QPoint(30, 40));
}

}  // namespace
}  // namespace tempolaris::ui
