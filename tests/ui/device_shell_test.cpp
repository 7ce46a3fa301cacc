// The window around the device: the side strip, the exit question, the menu
// panel, the popup menu, the keyboard and the desktop's requests.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "device_window_fixture.h"
#include "ui/painting/qt_color.h"

namespace tempolaris::ui {
namespace {

// Active, so keys typed at the window reach its focus widget.
class ShellTest : public StartedDeviceWindowTest {
 protected:
  // The base must come first: it brings up the window that is then activated. Without an active
  // window there is no focus widget and the key tests would fail for no fault of the device.
  void SetUp() override {
    StartedDeviceWindowTest::SetUp();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Runs after a failed assertion too; an open popup holds the mouse and keyboard and would
  // disturb the next test.
  void TearDown() override {
    if (window.Popup().isVisible()) {
      window.Popup().close();
    }
  }

  // Sends the key to the native window rather than to a widget, so Qt chooses the receiver and
  // tries shortcuts first, as with a real key press.
  void Type(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
  ExitPanel& Question() { return window.ExitQuestion(); }
  void HoverOver(QWidget& widget, const QPoint& at) { QTest::mouseMove(&widget, at); }
};

TEST_F(ShellTest, ExitOpensTheQuestionWithNeinFocusedAndNeinClosesItWithTheConfirmation) {
  Click(window.Strip().ExitButton());
  EXPECT_TRUE(Question().isVisible());
  // Focus on Nein means that a hasty Return does not end the program.
  EXPECT_EQ(window.focusWidget(), &Question().NoButton());
  EXPECT_EQ(AccessibleName(Question()), QStringLiteral("Möchten Sie die Alarmuhr beenden?"));

  // Forgets the sounds made so far, so the check below sees only what this click played.
  sound.events.clear();
  Click(Question().NoButton());
  EXPECT_FALSE(Question().isVisible());
  ASSERT_FALSE(sound.events.empty());
  EXPECT_EQ(sound.events.back().what, "RBtn_OK");
  // The button is hidden now, and keys must not go on reaching it.
  EXPECT_NE(window.focusWidget(), &Question().NoButton());
}

// The same button opens and closes the question, and both the panel and the device's own state
// must agree on that.
TEST_F(ShellTest, ExitTwiceClosesTheQuestionAgain) {
  Click(window.Strip().ExitButton());
  Click(window.Strip().ExitButton());
  EXPECT_FALSE(Question().isVisible());
  EXPECT_FALSE(device.Shell().ExitQuestionOpen());
}

// Return and Space are also shortcuts of the window, for setting an alarm and for the
// acknowledgement. While the question is open the focused button must win, which the empty list of
// writes shows.
TEST_F(ShellTest, ReturnAndSpaceAnswerTheFocusedButtonOfTheQuestion) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    Click(window.Strip().ExitButton());
    ASSERT_EQ(window.focusWidget(), &Question().NoButton());
    sound.events.clear();
    // Starting the device and opening the question may have written settings already; only writes
    // caused by the key count.
    settings.writes.clear();
    Type(key);
    EXPECT_FALSE(Question().isVisible());
    EXPECT_FALSE(sound.events.empty()) << "Nein plays its confirmation";
    EXPECT_FALSE(window_port.quit);
    EXPECT_TRUE(settings.writes.empty()) << "neither Ja nor the acknowledgement ran";
  }
}

TEST_F(ShellTest, JaSavesAndEndsTheProgram) {
  Click(window.Strip().ExitButton());
  Click(Question().YesButton());
  EXPECT_TRUE(device.ExitRequested());
  // The quit goes to the test's window port, which only records it, so the test process goes on.
  EXPECT_TRUE(window_port.quit);
}

TEST_F(ShellTest, TaskbarButtonsCloseTheQuestionAndMinimise) {
  // One button lies on the question and the other on the strip. Both are pressed with the question
  // open and must do the same.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(&Question().TaskbarButton()),
                                  static_cast<QAbstractButton*>(&window.Strip().TaskbarButton())}) {
    SCOPED_TRACE(button->text().toStdString());
    Click(window.Strip().ExitButton());
    // The count runs on through both rounds, so each round compares with its own starting value.
    const int before = window_port.minimized;
    Click(*button);
    EXPECT_FALSE(Question().isVisible());
    EXPECT_EQ(window_port.minimized, before + 1);
    EXPECT_EQ(device.Shell().Taskbar(), TaskbarState::AtTaskbar);
  }
}

TEST_F(ShellTest, EscapeClosesTheQuestionThenTheMenuPanel) {
  Click(window.Strip().PopUpButton());
  Click(window.Strip().ExitButton());
  ASSERT_TRUE(Question().isVisible());
  ASSERT_TRUE(window.Menu().isVisible());
  // Both open: the question lies on top.
  QPushButton& no = Question().NoButton();
  // childAt gives the topmost widget at a point, so finding Nein there proves that the panel does
  // not cover it.
  EXPECT_EQ(window.childAt(no.mapTo(&window, no.rect().center())), &no);

  // One Escape closes one layer: the question goes first and the panel stays until the second.
  Type(Qt::Key_Escape);
  EXPECT_FALSE(Question().isVisible());
  EXPECT_TRUE(window.Menu().isVisible());
  Type(Qt::Key_Escape);
  EXPECT_FALSE(window.Menu().isVisible());
}

TEST_F(ShellTest, MenuPanelOffersOnlyWhatExistsAndTakesThePcTimeOver) {
  Click(window.Strip().PopUpButton());
  ASSERT_TRUE(window.Menu().isVisible());
  const std::pair<MenuButton, const char*> buttons[] = {
      {MenuButton::Help, "Hilfe"},
      {MenuButton::StartParams, "Startparamenter"},
      {MenuButton::AlarmParams, "Alarmparameter"},
      {MenuButton::AlarmTexts, "Alarm-Texte"},
      {MenuButton::AlarmOverview, "Alarm-Übersicht"},
      {MenuButton::PcTime, "PC-Zeit übernehmen"},
  };
  for (const auto& [which, caption] : buttons) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(window.Menu().Button(which).text(), QString::fromUtf8(caption));
    // The windows behind the first five come later; they must not look usable.
    EXPECT_EQ(window.Menu().Button(which).isEnabled(), which == MenuButton::PcTime);
  }
  Click(window.Menu().Button(MenuButton::PcTime));
  // Taking over the time also closes the panel, with no separate step to dismiss it.
  EXPECT_FALSE(window.Menu().isVisible());
}

TEST_F(ShellTest, MenusOpenFromTheKeyboardWithTheKeyboardInThem) {
  EXPECT_EQ(AccessibleText(window.Strip().PopUpButton(), QAccessible::Description),
            QStringLiteral("Taste: F10"));
  Type(Qt::Key_F10);
  ASSERT_TRUE(window.Menu().isVisible());
  // The only enabled entry here: the windows behind the others are not built.
  QPushButton& first = window.Menu().Button(MenuButton::PcTime);
  // The focus skips the disabled entries and lands on the first one that can be used.
  EXPECT_TRUE(first.hasFocus());
  QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&first);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->role(), QAccessible::MenuItem);
  EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("PC-Zeit übernehmen"));
  Type(Qt::Key_Escape);
  EXPECT_FALSE(window.Menu().isVisible());
  // Once the panel closes, the keyboard must return to the window, or later shortcuts would have
  // no receiver.
  EXPECT_TRUE(window.hasFocus());

  // The two usual keys for a context menu. Shift+F10 shares its key with the menu panel, so the
  // loop also checks that the panel stays closed.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> popup_keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                                  {Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& [key, modifiers] : popup_keys) {
    SCOPED_TRACE(key);
    QTest::keyClick(window.windowHandle(), key, modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Popup().isVisible(); }));
    // There is no mouse position to go by, so the popup must open over the middle of the display.
    EXPECT_TRUE(
        window.Popup().geometry().contains(window.Lcd().mapToGlobal(window.Lcd().rect().center())));
    EXPECT_FALSE(window.Menu().isVisible());
    window.Popup().close();
  }
}

// The open question keeps the menu panel shut and the information button disabled, whichever way
// the user came to it.
TEST_F(ShellTest, MenuKeyOpensNoMenuPanelWhileTheQuestionIsOpen) {
  Click(window.Strip().ExitButton());
  Click(window.Strip().PopUpButton());
  EXPECT_FALSE(window.Menu().isVisibleTo(&window));
  EXPECT_FALSE(window.Strip().InfoButton().isEnabled());
}

TEST_F(ShellTest, ExitButtonLightsUnderTheMouseAndGreysOverTheBareStrip) {
  SideStrip& strip = window.Strip();
  StripButton& exit = strip.ExitButton();
  EXPECT_EQ(exit.Fill(), QColor(0xA0, 0xA0, 0xA4));  // the initial medium grey

  // One step of the mouse's path, with the colours the exit button must show after it.
  struct Hover {
    const char* where;
    QWidget* widget;
    QPoint at;
    QColor fill;
    QColor text;
  };
  const QColor hot_fill(0xC0, 0xC0, 0xC0), hot_text(0xFF, 0, 0);
  const QColor face_fill = ToQColor(kButtonFaceColor), face_text(0, 0, 0);
  const Hover hovers[] = {
      {"x", &exit, exit.rect().center(), hot_fill, hot_text},
      {"bare strip", &strip, QPoint(8, 40), face_fill, face_text},
      {"-", &strip.TaskbarButton(), strip.TaskbarButton().rect().center(), hot_fill, hot_text},
      {"M leaves it", &strip.PopUpButton(), strip.PopUpButton().rect().center(), hot_fill,
       hot_text},
      {"bare strip again", &strip, QPoint(8, 100), face_fill, face_text},
      // The window system hands the strip what lies over a disabled " i".
      {"disabled i", &strip, strip.InfoButton().geometry().center(), hot_fill, hot_text},
  };
  // The order of the steps matters, as each starts from the colours the one before left. The grey
  // over the bare strip proves something only because the button was lit just before.
  for (const Hover& h : hovers) {
    SCOPED_TRACE(h.where);
    HoverOver(*h.widget, h.at);
    EXPECT_EQ(exit.Fill(), h.fill);
    EXPECT_EQ(exit.TextColor(), h.text);
  }
}

TEST_F(ShellTest, HoverStarStaysOnTouchedKeysUntilTheBarePanelSurface) {
  ModePanel& modes = window.Modes();
  // Shows the four keys as one string, a dot for a key without a caption: a star on the third
  // alone reads "..*.".
  auto stars = [&] {
    QString s;
    for (int mode = 1; mode <= kModeCount; ++mode) {
      s += modes.Key(mode).text().isEmpty() ? QStringLiteral(".") : modes.Key(mode).text();
    }
    return s;
  };
  HoverOver(modes.Key(3), QPoint(5, 5));
  EXPECT_EQ(stars(), QStringLiteral("..*."));
  HoverOver(modes.Key(4), QPoint(5, 5));
  EXPECT_EQ(stars(), QStringLiteral("..**"));
  // The frame around a key and the LED are not the bare surface.
  const QRect key4 = modes.Key(4).geometry();
  // One pixel up and left of the key's corner, so the mouse is off the key but still on what
  // surrounds it.
  HoverOver(modes, key4.topLeft() - QPoint(1, 1));
  HoverOver(modes.ModeLed(4), QPoint(2, 2));
  EXPECT_EQ(stars(), QStringLiteral("..**"));
  // Only here do the stars go, and all of them at once.
  HoverOver(modes, QPoint(4, 4));
  EXPECT_EQ(stars(), QStringLiteral("...."));
}

TEST_F(ShellTest, PopupOpensAtTheMouseOverThePlateTheRowsMAndIButNotOverKeys) {
  struct Place {
    const char* where;
    QWidget* widget;
    QPoint at;
    bool opens;
  };
  const Place places[] = {
      {"plate", &window, QPoint(20, 160), true},
      {"row 0", &window.Lcd().Row(0), QPoint(30, 10), true},
      {"row 1", &window.Lcd().Row(1), QPoint(30, 10), true},
      {"M", &window.Strip().PopUpButton(), QPoint(5, 5), true},
      {"disabled i", &window.Strip(), window.Strip().InfoButton().geometry().center(), true},
      {"x", &window.Strip().ExitButton(), QPoint(5, 5), false},
      {"a key", &window.BackLightKey(), QPoint(5, 5), false},
      {"mode panel", &window.Modes(), QPoint(4, 4), false},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.where);
    // The popup must open on the press already; the button is released only at the end of the
    // round.
    QTest::mousePress(p.widget, Qt::RightButton, {}, p.at);
    EXPECT_EQ(window.Popup().isVisible(), p.opens);
    if (p.opens) {
      // At the mouse, or flipped to the mouse where the screen ends.
      const QRect near_mouse = window.Popup().geometry().adjusted(-1, -1, 1, 1);
      // The rectangle is widened by one pixel on each side, because the popup's edge may lie right
      // next to the mouse rather than under it.
      EXPECT_TRUE(near_mouse.contains(p.widget->mapToGlobal(p.at)));
      // Closed before the release, so the release cannot land on a menu entry.
      window.Popup().close();
    }
    QTest::mouseRelease(p.widget, Qt::RightButton, {}, p.at);
  }
}

TEST_F(ShellTest, PopupItemsReachTheirHandlersAndShowTheCheckMark) {
  PopupMenu& popup = window.Popup();
  EXPECT_EQ(AccessibleName(popup), QStringLiteral("Popup-Menü"));
  const std::pair<PopupItem, const char*> items[] = {
      {PopupItem::Help, "Bedienung"},
      {PopupItem::StartParams, "Startparameter"},
      {PopupItem::AlarmParams, "Alarmparameter"},
      {PopupItem::AlarmTexts, "Alarmtexte editieren"},
      {PopupItem::AlarmOverview, "Alarmübersicht"},
      {PopupItem::Journal, "Verlauf"},
      {PopupItem::SecondTickOn, "Sekundentick ein"},
      {PopupItem::SecondTickOff, "Sekundentick aus"},
      {PopupItem::PcTimeSync, "Computerzeit übernehmen"},
  };
  QList<QAction*> in_order = popup.actions();
  // The list of actions would include separators, so nine also means that there are none.
  ASSERT_EQ(in_order.size(), 9);
  for (std::size_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(items[i].second);
    EXPECT_EQ(in_order[static_cast<int>(i)], &popup.Item(items[i].first));
    EXPECT_EQ(popup.Item(items[i].first).text(), QString::fromUtf8(items[i].second));
    // The first six entries open windows, which this fixture does not build, so they are disabled.
    // The last three, from index 6 on, act on the device directly.
    EXPECT_EQ(popup.Item(items[i].first).isEnabled(), i >= 6);
  }

  // Two separate entries switch the tick on and off, so each has one fixed result whatever the
  // state before.
  popup.Item(PopupItem::SecondTickOn).trigger();
  EXPECT_TRUE(device.Sounds().SecondTickOn());
  popup.Item(PopupItem::SecondTickOff).trigger();
  EXPECT_FALSE(device.Sounds().SecondTickOn());

  QAction& sync = popup.Item(PopupItem::PcTimeSync);
  // Reads the starting value instead of assuming it. After the trigger the device's value must
  // have flipped and the check mark must agree with it, not merely have changed on its own.
  const bool was = Face().pc_time_sync_checked;
  EXPECT_EQ(sync.isChecked(), was);
  sync.trigger();
  EXPECT_NE(Face().pc_time_sync_checked, was);
  EXPECT_EQ(sync.isChecked(), Face().pc_time_sync_checked);
}

// One shortcut after the other on the same device, so the cases depend on their order: Down undoes
// Up, Left undoes Right, and Return leaves the clock setting for mode 1 before the digits are
// tried.
TEST_F(ShellTest, ShortcutsPressTheirKeysAndNameThemForScreenReaders) {
  struct Case {
    Qt::Key key;
    QAbstractButton* button;
    const char* description;
    std::function<bool()> acted;
  };
  Click(window.Modes().Key(3));  // clock setting: the cursor keys act
  // Taken after the switch to clock setting, since these are the values the cursor keys change and
  // then restore.
  const QString row0 = Row(0).Text();
  const int bar_left = window.Cursor().x();
  // The digits do not follow the numbers of the modes: 2 selects mode 3 and 3 selects mode 2. Key
  // 1 comes last, because mode 1 is already set after Return and its check would prove nothing
  // there.
  const Case cases[] = {
      {Qt::Key_Up, &window.CursorKeyTo(ArrowDirection::Up), "Taste: Pfeil hoch",
       [&] { return Row(0).Text() != row0; }},
      {Qt::Key_Down, &window.CursorKeyTo(ArrowDirection::Down), "Taste: Pfeil runter",
       [&] { return Row(0).Text() == row0; }},
      {Qt::Key_Right, &window.CursorKeyTo(ArrowDirection::Right), "Taste: Pfeil rechts",
       [&] { return window.Cursor().x() > bar_left; }},
      {Qt::Key_Left, &window.CursorKeyTo(ArrowDirection::Left), "Taste: Pfeil links",
       [&] { return window.Cursor().x() == bar_left; }},
      {Qt::Key_Return, &window.AlarmSetKey(), "Taste: Eingabe",
       [&] { return device.Editors().Modus() == 1; }},
      {Qt::Key_2, &window.Modes().Key(3), "Taste: 2",
       [&] { return device.Editors().Modus() == 3; }},
      {Qt::Key_3, &window.Modes().Key(2), "Taste: 3",
       [&] { return device.Editors().Modus() == 2; }},
      {Qt::Key_4, &window.Modes().Key(4), "Taste: 4",
       [&] { return device.Editors().Modus() == 4; }},
      {Qt::Key_1, &window.Modes().Key(1), "Taste: 1",
       [&] { return device.Editors().Modus() == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(AccessibleText(*c.button, QAccessible::Description),
              QString::fromUtf8(c.description));
    EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.description));
    Type(c.key);
    EXPECT_TRUE(c.acted());
    // A key that its own action disables pops up at once.
    EXPECT_TRUE(c.button->isDown() || !c.button->isEnabled()) << "shown pressed a moment";
    // Waits until the key is up again, so the next case does not start during this one's press.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.button->isDown(); }));
  }
}

TEST_F(ShellTest, SpacePressesTheAcknowledgement) {
  EXPECT_EQ(AccessibleText(window.QuittierungKey(), QAccessible::Description),
            QStringLiteral("Taste: Leertaste"));
  Click(window.Modes().Key(2));  // the key acts only in alarm mode
  // Switching the mode may write settings as well; only the writes of the acknowledgement are to
  // be looked at.
  settings.writes.clear();
  Type(Qt::Key_Space);
  // Looks for the section anywhere in the list, so other writes and their order do not matter.
  EXPECT_NE(std::find(settings.writes.begin(), settings.writes.end(), "Alarm-Parameter"),
            settings.writes.end());
}

// No help window is built here, so "Hilfe" is disabled, and F1 with it; its
// handler alone would show the help all the same.
TEST_F(ShellTest, ADisabledKeyIgnoresItsShortcut) {
  QPushButton& help = window.Menu().Button(MenuButton::Help);
  Click(window.Strip().PopUpButton());  // in view, so a press would show
  ASSERT_FALSE(help.isEnabled());
  // Kept from after the panel opened, so that only a repaint caused by F1 can change the count.
  const int repaints = window_port.repaints;
  Type(Qt::Key_F1);
  EXPECT_FALSE(help.isDown());
  EXPECT_FALSE(device.FormVisible(FormId::Help));
  EXPECT_EQ(window_port.repaints, repaints) << "no repaint before a window shows";

  // A second disabled key, this time disabled by the mode and not for want of a window.
  ASSERT_FALSE(window.AlarmSetKey().isEnabled());  // clock mode
  Type(Qt::Key_Return);
  EXPECT_FALSE(window.AlarmSetKey().isDown());
}

TEST_F(ShellTest, ClosingByTheDesktopAsksTheQuestionAndKeepsTheWindow) {
  // A result of false means that the window refused the close event; the question has taken its
  // place.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(Question().isVisible());
  EXPECT_EQ(window.focusWidget(), &Question().NoButton());
  // Asked again while it is open, the question stays.
  EXPECT_FALSE(window.close());
  // The desktop's request only ever opens the question, while a second click on the exit button
  // closes it.
  EXPECT_TRUE(Question().isVisible());
}

// Unlike a close request, a termination ends the program without asking.
TEST_F(ShellTest, TerminationSavesAndEnds) {
  window.OnTerminationRequested();
  EXPECT_TRUE(window_port.quit);
  EXPECT_TRUE(device.ExitRequested());
}

TEST_F(ShellTest, MinimisingByTheDesktopSendsTheDeviceToTheTaskbar) {
  window.showMinimized();
  // The change of window state reaches the device as an event, so the queue is worked off before
  // looking.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Face().minimized);
  EXPECT_EQ(device.Shell().Taskbar(), TaskbarState::AtTaskbar);
  // The way back is checked too: the device must notice that the desktop restored the window.
  window.showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Face().minimized);
  EXPECT_EQ(device.Shell().Taskbar(), TaskbarState::Normal);
}

}  // namespace
}  // namespace tempolaris::ui
