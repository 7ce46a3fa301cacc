// What a screen reader is told of the ringing alarm by the device window
// itself: a notification that comes to show with the alarm's time and text
// as the alarm starts, again for the next alarm, and goes as it ends.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEvent>
#include <QLabel>

#include "device_window_fixture.h"

namespace tempolaris::ui {
namespace {

// Counts the showings and hidings of one widget: a screen reader's bridge is
// told of each (the offscreen platform has no bridge to watch).
class ShowCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    shows += event->type() == QEvent::Show ? 1 : 0;
    hides += event->type() == QEvent::Hide ? 1 : 0;
    return false;
  }
  int shows = 0;
  int hides = 0;
};

// The clock starts at 10:00:30: alarms at 10:01 and 10:02 with one text.
class RingingAlertTest : public DeviceWindowTest {
 protected:
  void SetUp() override {
    settings.params.Stundengong = 0;
    settings.params.AnzAutoQuit = 36;
    settings.texts[3] = "Morgenpillen";
    settings.table[1] = Alarm(10, 1);
    settings.table[2] = Alarm(10, 2);
    Start();
    Click(window.Modes().Key(2));  // alarm mode
    const_cast<QWidget&>(window.Ringing().Notice()).installEventFilter(&counter);
  }
  static TAlarmRecord Alarm(int hour, int minute) {
    TAlarmRecord r = kInitialAlarmRecord;
    r.TimeSort = static_cast<std::uint16_t>(hour * 60 + minute);
    r.Hour = static_cast<std::uint8_t>(hour);
    r.Minute = static_cast<std::uint8_t>(minute);
    r.Channel = 1;
    r.TextIndex = 3;
    r.IsSet = 1;
    return r;
  }
  const QWidget& Notice() { return window.Ringing().Notice(); }
  QString Told() { return window.Ringing().Text().text(); }
  QAccessible::Role RoleOf(const QWidget& widget) {
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget))->role();
  }
  int Shows() const { return counter.shows; }

  ShowCounter counter;
};

TEST_F(RingingAlertTest, ToldAsTheAlarmStartsAndGoneAsItIsAcknowledged) {
  scheduler.AdvanceBy(29000);  // 10:00:59
  EXPECT_FALSE(Notice().isVisible());
  EXPECT_EQ(Shows(), 0);
  scheduler.AdvanceBy(2000);
  ASSERT_TRUE(device.Alarms().AlarmRinging());
  EXPECT_TRUE(Notice().isVisible());
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(RoleOf(Notice()), QAccessible::Notification);
  EXPECT_EQ(Told(), QStringLiteral("Alarm 10:01 Morgenpillen"));
  EXPECT_EQ(window.Ringing().Text().parentWidget(), &Notice())
      << "readers read the notification's labels";
  EXPECT_FALSE(AccessibleName(const_cast<QWidget&>(Notice())).contains(QStringLiteral("10:01")))
      << "readers pass over a label whose words the notification's name holds";
  scheduler.AdvanceBy(3000);
  EXPECT_EQ(Shows(), 1) << "told once, not at every step of the sequence";

  Click(window.QuittierungKey());
  EXPECT_FALSE(Notice().isVisible());
  EXPECT_GE(counter.hides, 1);
}

TEST_F(RingingAlertTest, TheNextAlarmIsToldAsItStarts) {
  scheduler.AdvanceBy(91000);  // 10:02:01: the second waits behind the first
  ASSERT_EQ(device.Alarms().RingingAlarm(), 1);
  ASSERT_EQ(Shows(), 1);
  Click(window.QuittierungKey());
  ASSERT_EQ(device.Alarms().RingingAlarm(), 2);
  EXPECT_TRUE(Notice().isVisible());
  EXPECT_EQ(Told(), QStringLiteral("Alarm 10:02 Morgenpillen"));
  EXPECT_EQ(Shows(), 2);
}

TEST_F(RingingAlertTest, ItDrawsNothingAndTakesNoClick) {
  scheduler.AdvanceBy(31000);
  ASSERT_TRUE(Notice().isVisible());
  EXPECT_EQ(window.Ringing().Text().palette().color(QPalette::WindowText).alpha(), 0);
  EXPECT_TRUE(Notice().testAttribute(Qt::WA_TransparentForMouseEvents));
  const QPoint lcd_middle = window.Lcd().geometry().center();
  const QWidget* hit = window.childAt(lcd_middle);
  EXPECT_TRUE(hit != &Notice() && hit != &window.Ringing().Text())
      << "a click on the LCD reaches the LCD";
}

}  // namespace
}  // namespace tempolaris::ui
