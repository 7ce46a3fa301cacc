// The alarm-text editor's and the alarm overview's windows: what they show of
// the core, and that typing, keys and clicks reach it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "core/windows/device_windows.h"
#include "device_window_fixture.h"
#include "ui/windows/alarm_overview_window.h"
#include "ui/windows/alarm_text_window.h"

namespace tempolaris::ui {
namespace {

// Puts the text editor and the overview over the base fixture's window and device. A test opens
// one through a device handler inside Run(), acts on its widgets, then compares the widgets, the
// core's working copy, the device's texts and the stored settings.
class FormWindowsTest : public DeviceWindowTest {
 protected:
  // Both forms hang their Render() on the main window, which is how a handler given to Run() can
  // show, change or hide them.
  FormWindowsTest() {
    window.AddForm([this] { texts.Render(); });
    window.AddForm([this] { overview.Render(); });
  }
  // The settings are filled before Start() so that the device comes up with them. Expected values
  // in the tests depend on these: alarm 1 at 07:30 with text 1, and texts 15 to 17 for the screen
  // reader's edits.
  void SetUp() override {
    TAlarmRecord r = kInitialAlarmRecord;
    // The same time as Hour and Minute below, in minutes since midnight: 450.
    r.TimeSort = 7 * 60 + 30;
    r.Hour = 7;
    r.Minute = 30;
    r.Channel = 2;
    r.TextIndex = 1;
    r.IsSet = 1;
    // The two counts differ so that a test can tell which one is shown or cleared.
    r.HandAckCount = 4;
    r.AutoAckCount = 9;
    settings.table[1] = r;
    settings.texts[15] = "Blutdruck";
    settings.texts[16] = settings.texts[17] = "Tablette";
    Start();
    // The main window's own activation is over before a test activates another.
    Activate(window);
  }
  void TearDown() override {
    // A modal window left open would block the next test's window.
    texts.hide();
    overview.hide();
  }
  // An empty handler is of use too: it gives the forms a render without changing the core, so a
  // test can check what a render shows or leaves alone.
  void Run(const std::function<void()>& handler) { window.Dispatch(handler); }
  // Types each character as its own key press, as a keyboard layout delivers
  // characters that have no key of their own.
  static void TypeText(QWidget& field, const QString& text) {
    // Walks code points, not QChars: 💊 is two UTF-16 units and has to arrive as one key press, or
    // the field would be offered two halves of a character.
    for (const uint c : text.toUcs4()) {
      const char32_t code_point = c;
      QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString::fromUcs4(&code_point, 1),
                          Qt::NoModifier);
    }
  }
  // Activation comes through the event loop, so it is waited for; without an active window no
  // field really has the focus. A failed ASSERT here leaves only this helper, and the calling test
  // runs on, marked as failed.
  void Activate(QWidget& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }));
  }
  // A click as the window system delivers it, so modality applies.
  void ClickThroughWindow(QWidget& control) {
    // The event goes to the native window, so the control's centre is given in that window's
    // coordinates and Qt looks up the widget there.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      control.mapTo(&window, control.rect().center()));
  }

  // Declaration order matters: both windows are built on parts of forms, so forms has to be
  // constructed before them and destroyed after them.
  DeviceWindows forms{device};
  AlarmTextWindow texts{window, device, forms.alarm_texts};
  AlarmOverviewWindow overview{window, device, forms.overview};
};

TEST_F(FormWindowsTest, TextEditorShowsTheTextsBesideTheDeviceWithAbbrFocused) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  ASSERT_TRUE(texts.isVisible());
  EXPECT_TRUE(texts.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(texts.pos(), QPoint(Face().window_left + 18, Face().window_top + 15));
  EXPECT_EQ(texts.Field(1).text(), QStringLiteral("Frühstück"));
  EXPECT_EQ(AccessibleName(texts.Field(1)), QStringLiteral("Alarmtext 01"));
  EXPECT_EQ(AccessibleName(texts.Field(24)), QStringLiteral("Alarmtext 24"));
  EXPECT_EQ(texts.focusWidget(), &texts.AbbrButton());
  EXPECT_EQ(texts.Field(1).geometry().topLeft(), QPoint(14, 3));

  // Tab walks the fields row by row, then "Abbr" and "OK".
  Activate(texts);
  texts.Field(1).setFocus(Qt::TabFocusReason);
  // Field 1 has the focus already, so the first Tab must reach field 2 and the last one in the
  // loop field kAlarmTextCount.
  for (int n = 2; n <= kAlarmTextCount; ++n) {
    QTest::keyClick(texts.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(texts.focusWidget(), &texts.Field(n)) << n;
  }
  QTest::keyClick(texts.focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(texts.focusWidget(), &texts.AbbrButton());
  QTest::keyClick(texts.focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(texts.focusWidget(), &texts.OkButton());
}

// The field holds all 19 typed characters, and the cut to 14 comes with storing: "Grüner Tee 2 T".
// In Windows-1252 ü is the one byte FC, so 14 characters are also 14 bytes.
TEST_F(FormWindowsTest, TypedTextIsStoredByReturnInWindows1252) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(5).setFocus(Qt::TabFocusReason);
  texts.Field(5).selectAll();
  TypeText(texts.Field(5), QStringLiteral("Grüner Tee 2 Tassen"));
  EXPECT_EQ(texts.Field(5).text(), QStringLiteral("Grüner Tee 2 Tassen"))
      << "the field keeps what was typed";
  QTest::keyClick(&texts.Field(5), Qt::Key_Return);
  EXPECT_FALSE(texts.isVisible());
  EXPECT_EQ(device.Alarms().AlarmTexts()[5], "Gr\xFCner Tee 2 T");
  EXPECT_EQ(settings.texts[5], "Gr\xFCner Tee 2 T");
}

TEST_F(FormWindowsTest, CharactersTheFileCannotHoldAreRefusedAsTheyAreTyped) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(3).setFocus(Qt::TabFocusReason);
  texts.Field(3).clear();
  TypeText(texts.Field(3), QStringLiteral("€ 5 日本 – 💊ok"));
  // 日, 本 and 💊 have no Windows-1252 code and are dropped one by one, while the spaces around them
  // stay: hence two spaces after the 5.
  EXPECT_EQ(texts.Field(3).text(), QStringLiteral("€ 5  – ok"));
  QTest::keyClick(&texts.Field(3), Qt::Key_Tab);
  // Leaving the field by Tab brings its text into the working copy, encoded (€ is 80, the en dash
  // 96) and padded: 9 characters and 5 spaces make 14.
  EXPECT_EQ(forms.alarm_texts.WorkingTexts[3], "\x80 5  \x96 ok     ");
}

TEST_F(FormWindowsTest, APasteTheFileCannotHoldIsRefusedWholeAndSaysWhy) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(3).setFocus(Qt::TabFocusReason);
  const QString before = texts.Field(3).text();
  QApplication::clipboard()->setText(QStringLiteral("Pill 💊 now"));
  texts.Field(3).paste();
  // The message need not be there yet when paste() returns, so it is waited for.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window_port.errors.empty(); }));
  EXPECT_EQ(texts.Field(3).text(), before);
  EXPECT_NE(window_port.errors[0].find("Windows-1252"), std::string::npos);

  QApplication::clipboard()->setText(QStringLiteral("Pillen"));
  texts.Field(3).selectAll();
  texts.Field(3).paste();
  EXPECT_EQ(texts.Field(3).text(), QStringLiteral("Pillen"));
  // Gives a late message time to arrive; counted at once, the errors could still be 1 although a
  // second was on its way.
  QTest::qWait(50);
  EXPECT_EQ(window_port.errors.size(), 1u) << "a paste it can hold says nothing";
}

TEST_F(FormWindowsTest, EscapeDropsTheEdits) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(2).setFocus(Qt::TabFocusReason);
  // Focus given with the Tab reason selects a line edit's whole text, so the typing replaces
  // "Mittag" instead of adding to it.
  TypeText(texts.Field(2), QStringLiteral("Suppe"));
  QTest::keyClick(&texts.Field(2), Qt::Key_Escape);
  EXPECT_FALSE(texts.isVisible());
  EXPECT_EQ(device.Alarms().AlarmTexts()[2], "Mittag");
  // Opening again must fill the field from the device's texts, not from what was left in it.
  Run([this] { device.Alarmtexteeditieren1Click(); });
  EXPECT_EQ(texts.Field(2).text(), QStringLiteral("Mittag"));
}

// Return stores when pressed in a field, but on the focused "Abbr" it has to press that button.
// Moving the focus there has already put "Suppe" into the working copy, so the test shows that
// dropping means not handing that copy to the device.
TEST_F(FormWindowsTest, ReturnOnTheFocusedAbbrDropsTheEdits) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(2).setFocus(Qt::TabFocusReason);
  TypeText(texts.Field(2), QStringLiteral("Suppe"));
  texts.AbbrButton().setFocus(Qt::TabFocusReason);
  QTest::keyClick(&texts.AbbrButton(), Qt::Key_Return);
  EXPECT_FALSE(texts.isVisible());
  EXPECT_EQ(device.Alarms().AlarmTexts()[2], "Mittag");
  EXPECT_TRUE(forms.alarm_texts.WorkingTexts[2].starts_with("Suppe")) << "the edit was taken";
}

TEST_F(FormWindowsTest, OverviewIsModalOverTheDeviceAndShowsTheGridsCells) {
  Run([this] { device.Alarmbersicht1Click(); });
  ASSERT_TRUE(overview.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), &overview);
  EXPECT_EQ(overview.pos(), QPoint(Face().window_left, Face().window_top));
  EXPECT_EQ(overview.focusWidget(), &overview.AbbrButton());

  // Row 0 is the header and row n of this grid shows alarm n. The leading spaces belong to the
  // cell texts. Row 2 is empty because only alarm 1 is set.
  QTableWidget& left = overview.Grid(0);
  EXPECT_EQ(left.item(0, 5)->text(), QStringLiteral(" Quittung"));
  EXPECT_EQ(left.item(1, 0)->text(), QStringLiteral("01"));
  EXPECT_EQ(left.item(1, 3)->text(), QStringLiteral("  07:30"));
  EXPECT_EQ(left.item(1, 4)->text(), QStringLiteral(" Frühstück"));
  EXPECT_EQ(left.item(1, 5)->text(), QStringLiteral("        4"));
  EXPECT_EQ(left.item(2, 0)->text(), QString());

  // A screen reader reads the cells.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&left);
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->tableInterface(), nullptr);
  QAccessibleInterface* cell = iface->tableInterface()->cellAt(1, 4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral(" Frühstück"));
  EXPECT_EQ(AccessibleName(left), QStringLiteral("Alarme 01 bis 12"));

  Run([this] { forms.overview.Button_AbbrechenClick(); });
  EXPECT_FALSE(overview.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Only the count on show is cleared: with "AutoQuitt" chosen the 9 goes to 0 and the hand count
// stays 4. The question stays open after deleting, to show the number cleared, until it is
// dismissed.
TEST_F(FormWindowsTest, OverviewSwitchesTheCountAndClearsIt) {
  Run([this] { device.Alarmbersicht1Click(); });
  Click(overview.AutoButton());
  EXPECT_TRUE(overview.AutoButton().isChecked());
  EXPECT_EQ(overview.Grid(1).item(0, 5)->text(), QStringLiteral("AutoQuitt"));
  EXPECT_EQ(overview.Grid(0).item(1, 5)->text(), QStringLiteral("        9"));

  Click(overview.ResetButton());
  ASSERT_TRUE(overview.Question().isVisible());
  EXPECT_TRUE(overview.AutoWarning().isVisible());
  EXPECT_FALSE(overview.HandWarning().isVisible());
  Click(overview.DeleteButton());
  EXPECT_EQ(overview.ClearedCount().text(), QStringLiteral("9"));
  EXPECT_EQ(overview.ClearedCount().accessibleDescription(), QStringLiteral("9"));
  EXPECT_EQ(settings.table[1].AutoAckCount, 0);
  EXPECT_EQ(settings.table[1].HandAckCount, 4);
  Click(overview.NoDeleteButton());
  EXPECT_FALSE(overview.Question().isVisible());
}

// A screen reader's toggle switches the count as a click does, and "OK"
// pressed by its action closes the overview.
TEST_F(FormWindowsTest, OverviewCountChoiceByAccessibleAction) {
  Run([this] { device.Alarmbersicht1Click(); });
  const auto act = [](QWidget& control, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(action);
  };
  struct Case {
    QRadioButton& button;
    QString header;
  };
  // The overview opens with the " Quittung" count, so AutoButton comes first; HandButton then has
  // a change to undo.
  for (const Case& c : {Case{overview.AutoButton(), QStringLiteral("AutoQuitt")},
                        Case{overview.HandButton(), QStringLiteral(" Quittung")}}) {
    act(c.button, QAccessibleActionInterface::toggleAction());
    // Renders the forms before the header is read.
    Run([] {});
    EXPECT_TRUE(c.button.isChecked()) << c.header.toStdString();
    EXPECT_EQ(overview.Grid(1).item(0, 5)->text(), c.header);
  }
  act(overview.OkButton(), QAccessibleActionInterface::pressAction());
  // A press by accessible action may take effect only after doAction() returns, so the closing is
  // waited for.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !overview.isVisible(); }));
}

// Text set through the field's accessible text, as a screen reader's
// editing does, stays through the next render and is stored by "OK".
TEST_F(FormWindowsTest, TextSetByAScreenReaderIsStored) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(4).setFocus(Qt::TabFocusReason);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&texts.Field(4));
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->editableTextInterface(), nullptr);
  iface->editableTextInterface()->replaceText(0, texts.Field(4).text().size(),
                                              QStringLiteral("Tee"));
  // The render must not write the core's older text back over the new one.
  Run([] {});
  EXPECT_EQ(texts.Field(4).text(), QStringLiteral("Tee"));
  QTest::keyClick(&texts.Field(4), Qt::Key_Return);
  EXPECT_FALSE(texts.isVisible());
  EXPECT_EQ(settings.texts[4], "Tee");
}

// A screen reader edits any field, not only the one with the focus: each of
// its edits counts as an edit of its own field, stored by OK, fitted to 14.
TEST_F(FormWindowsTest, ScreenReaderEditsOfFieldsWithoutTheFocusAreStored) {
  struct Case {
    int field;
    std::function<void(QAccessibleEditableTextInterface&, int length)> edit;
    const char* stored;
  };
  // One case for each way of editing. "Nicht fokussiert" has 16 characters and loses 2; "Grüner
  // Tee " has 11, which leaves room for 3 of "Tablette"; deleting from 3 to the end leaves "Tab".
  const Case cases[] = {
      {15, [](auto& e, int n) { e.replaceText(0, n, QStringLiteral("Nicht fokussiert")); },
       "Nicht fokussie"},
      {16, [](auto& e, int) { e.insertText(0, QStringLiteral("Grüner Tee ")); },
       "Gr\xFCner Tee Tab"},
      {17, [](auto& e, int n) { e.deleteText(3, n); }, "Tab"},
  };
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  // Field 14 is in none of the cases and must still have the focus after them, which proves that
  // the edits went to fields without it.
  texts.Field(14).setFocus(Qt::MouseFocusReason);
  for (const Case& c : cases) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&texts.Field(c.field));
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    c.edit(*iface->editableTextInterface(), static_cast<int>(texts.Field(c.field).text().size()));
  }
  ASSERT_TRUE(texts.Field(14).hasFocus());
  texts.OkButton().click();
  EXPECT_FALSE(texts.isVisible());
  for (const Case& c : cases) {
    EXPECT_EQ(settings.texts[c.field], c.stored) << c.field;
    EXPECT_EQ(device.Alarms().AlarmTexts()[c.field], c.stored) << c.field;
  }
  // Cutting a text to 14 is no error and brings up no message.
  EXPECT_TRUE(window_port.errors.empty());
}

// A screen reader's text passes no validator: the core refuses it as it
// refuses a paste, and says why, whichever field it went to.
TEST_F(FormWindowsTest, UnstorableTextFromAScreenReaderIsRefusedAndSaysWhy) {
  Run([this] { device.Alarmtexteeditieren1Click(); });
  Activate(texts);
  texts.Field(14).setFocus(Qt::MouseFocusReason);
  // Field 15 is without the focus and 14 has it; each refusal adds one message, so the count goes
  // from 1 to 2.
  for (const int n : {15, 14}) {
    const QString before = texts.Field(n).text();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&texts.Field(n));
    ASSERT_NE(iface, nullptr);
    // The "Z" alone could be stored, but the insertion is refused as a whole.
    const QString hostile = QStringLiteral("😀漢") + QChar(0) + QStringLiteral("\nZ");
    iface->editableTextInterface()->insertText(0, hostile);
    EXPECT_EQ(texts.Field(n).text(), before) << n;
    ASSERT_EQ(window_port.errors.size(), n == 15 ? 1u : 2u) << n;
    EXPECT_NE(window_port.errors.back().find("Windows-1252"), std::string::npos);
  }
  texts.OkButton().click();
  EXPECT_FALSE(texts.isVisible());
  EXPECT_EQ(settings.texts[15], "Blutdruck") << "nothing of it stored, not even '?'";
  EXPECT_EQ(device.Alarms().AlarmTexts()[15], "Blutdruck");
}

TEST_F(FormWindowsTest, OverviewKeysWorkFromTheGrids) {
  struct Case {
    Qt::Key key;
  };
  // Each key must close the overview by itself, since the next round opens it again. Return on a
  // grid has no focused button to press and so acts as "OK".
  for (const Case& c : {Case{Qt::Key_Escape}, Case{Qt::Key_Return}}) {
    Run([this] { device.Alarmbersicht1Click(); });
    QTest::keyClick(&overview.Grid(0), c.key);
    EXPECT_FALSE(overview.isVisible()) << c.key;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.key;
  }
}

TEST_F(FormWindowsTest, ReturnPressesTheOverviewsFocusedButtonElseOk) {
  struct Case {
    const char* what;
    bool question_open;
    // The lambdas in the table name QWidget& as their return type because a plain function pointer
    // needs that exact type, and a deduced one would be a copy.
    QWidget& (*focus)(AlarmOverviewWindow&);
    bool overview_open;
    bool question_left_open;
    int hand_acks;
  };
  // "Löschen" has to stay last: it sets the stored hand count to 0, nothing restores it between
  // cases, and the others expect 4. The radio button does not take Return for itself, so "OK" is
  // pressed and the overview closes.
  const Case cases[] = {
      {"Abbr", false, [](AlarmOverviewWindow& o) -> QWidget& { return o.AbbrButton(); }, false,
       false, 4},
      {"Reset", false, [](AlarmOverviewWindow& o) -> QWidget& { return o.ResetButton(); }, true,
       true, 4},
      {"Zurück", true, [](AlarmOverviewWindow& o) -> QWidget& { return o.NoDeleteButton(); }, true,
       false, 4},
      {"a radio button", false, [](AlarmOverviewWindow& o) -> QWidget& { return o.HandButton(); },
       false, false, 4},
      {"OK", false, [](AlarmOverviewWindow& o) -> QWidget& { return o.OkButton(); }, false, false,
       4},
      {"Löschen", true, [](AlarmOverviewWindow& o) -> QWidget& { return o.DeleteButton(); }, true,
       true, 0},
  };
  for (const Case& c : cases) {
    Run([this] { device.Alarmbersicht1Click(); });
    // "Zurück" and "Löschen" belong to the question and can take the focus only while it is open.
    if (c.question_open) {
      Click(overview.ResetButton());
    }
    QWidget& focus = c.focus(overview);
    focus.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(overview.focusWidget(), &focus) << c.what;
    QTest::keyClick(&focus, Qt::Key_Return);
    EXPECT_EQ(overview.isVisible(), c.overview_open) << c.what;
    // Asks for the question's own state relative to the overview.
    EXPECT_EQ(overview.Question().isVisibleTo(&overview), c.question_left_open) << c.what;
    EXPECT_EQ(settings.table[1].HandAckCount, c.hand_acks) << c.what;
    // Closes what the case left open, so that the next one starts afresh.
    Run([this] { forms.overview.Button_AbbrechenClick(); });
  }
}

TEST_F(FormWindowsTest, ARightClickOnAGridOffersZurueckWhichLeavesTheMenuPanel) {
  // The menu panel is opened first, so that there is a panel for "Zurück" to leave open.
  Run([this] { device.Panel_PopUpClick(); });
  Run([this] { device.Alarmbersicht1Click(); });
  QWidget* viewport = overview.Grid(1).viewport();
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, QPoint(20, 20),
                                viewport->mapToGlobal(QPoint(20, 20)));
  // The menu must not block: sendEvent() has to return with it still open, or the lines below
  // could not reach it.
  QApplication::sendEvent(viewport, &right_click);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Zurück"));
  // trigger() runs the action but does not close the menu, hence the close() after it.
  menu->actions()[0]->trigger();
  menu->close();
  EXPECT_FALSE(overview.isVisible());
  EXPECT_TRUE(Face().menu_panel_visible) << "left to the main window's next paint";
}

TEST_F(FormWindowsTest, SendingTheDeviceAwayClosesTheOverviewAndFreesTheDevice) {
  Run([this] { device.Alarmbersicht1Click(); });
  ASSERT_EQ(QApplication::activeModalWidget(), &overview);
  // The same click is made twice: here the modal overview keeps it from the button, and after the
  // overview has gone it must open the menu panel.
  ClickThroughWindow(window.Strip().PopUpButton());
  EXPECT_FALSE(Face().menu_panel_visible) << "the device takes no input meanwhile";

  Run([this] { device.Panel_BackgrClick(); });
  EXPECT_FALSE(overview.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The device was sent away by the handler above and has to be back before its window can be
  // clicked.
  Run([this] { device.OnRestoredFromTaskbar(); });
  ClickThroughWindow(window.Strip().PopUpButton());
  EXPECT_TRUE(Face().menu_panel_visible) << "the device takes input again";
}

}  // namespace
}  // namespace tempolaris::ui
