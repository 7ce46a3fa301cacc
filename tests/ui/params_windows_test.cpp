// The two parameter windows on screen: opened from the menu panel beside the
// device, operated by mouse and keyboard, and closed by their buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <set>
#include <vector>

#include "core/windows/device_windows.h"
#include "device_window_fixture.h"
#include "ui/painting/qt_color.h"
#include "ui/windows/alarm_params_window.h"
#include "ui/windows/start_params_window.h"

namespace tempolaris::ui {
namespace {

// Fixture with both parameter windows on one started device. Each window works on its own part of
// `forms`, which must therefore be declared before them. Both render callbacks are registered, so
// one `window.Render()` refreshes the two windows together.
class ParamsWindowsTest : public StartedDeviceWindowTest {
 protected:
  ParamsWindowsTest() {
    window.AddForm([this] { start_window.Render(); });
    window.AddForm([this] { alarm_window.Render(); });
  }

  // Opens a window the way a user does: the first step brings up the menu panel, the second clicks
  // the button on it, so the order cannot be swapped.
  void OpenFromMenuPanel(MenuButton which) {
    window.Dispatch([this] { device.Panel_PopUpClick(); });
    Click(window.Menu().Button(which));
  }

  DeviceWindows forms{device};
  AlarmParamsWindow alarm_window{window, device, forms.alarm_params};
  StartParamsWindow start_window{window, device, forms.start_params};
};

// Walks all descendants, not only direct children, and skips those that cannot take the focus,
// such as plain labels. EXPECT lets the walk go on, so one run reports each nameless control by
// its class.
void ExpectEveryControlNamed(QWidget& form) {
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (w->focusPolicy() != Qt::NoFocus) {
      EXPECT_FALSE(AccessibleName(*w).isEmpty()) << w->metaObject()->className();
    }
  }
}

TEST_F(ParamsWindowsTest, TheMenuOpensEachWindowBesideTheDeviceWithAbbrFocused) {
  OpenFromMenuPanel(MenuButton::AlarmParams);
  ASSERT_TRUE(alarm_window.isVisible());
  // The two windows open at slightly different places: 18 pixels right of the device's left edge
  // here, 17 for the start window, both 16 below its top.
  EXPECT_EQ(alarm_window.pos(), QPoint(Face().window_left + 18, Face().window_top + 16));
  // Asks for the focus child inside this window, which does not depend on the window being the
  // active one.
  EXPECT_EQ(alarm_window.focusWidget(), &alarm_window.CancelButton());
  EXPECT_TRUE(alarm_window.windowFlags() & Qt::FramelessWindowHint);

  OpenFromMenuPanel(MenuButton::StartParams);
  ASSERT_TRUE(start_window.isVisible());
  EXPECT_EQ(start_window.pos(), QPoint(Face().window_left + 17, Face().window_top + 16));
  EXPECT_EQ(start_window.focusWidget(), &start_window.CancelButton());
  EXPECT_EQ(start_window.LastStartDate().text(), QStringLiteral("15.12.2026 10:00:30"));
  // Read out alone, each field says what it holds.
  EXPECT_EQ(AccessibleName(start_window.LastStartDate()),
            QStringLiteral("Letzter Start: 15.12.2026 10:00:30"));
  EXPECT_EQ(AccessibleName(start_window.DeviceClock()),
            QStringLiteral("Uhrzeit des Geräts 10:00:30"));
  EXPECT_EQ(AccessibleName(start_window.PcClock()), QStringLiteral("PC-Zeit 10:00:30"));
}

TEST_F(ParamsWindowsTest, EveryControlHasAnAccessibleName) {
  ExpectEveryControlNamed(alarm_window);
  ExpectEveryControlNamed(start_window);
  EXPECT_EQ(AccessibleName(alarm_window.SoundButton(3, 7)),
            QStringLiteral("Alarm-Sound Kanal 3: Sound 7"));
  EXPECT_EQ(AccessibleName(start_window.GongBox()),
            QStringLiteral("Soll die Uhr zu jeder vollen Stunden einen Gong ertönen lassen"));
}

TEST_F(ParamsWindowsTest, ASoundChosenByMouseIsDroppedByReturnOnTheFocusedAbbr) {
  OpenFromMenuPanel(MenuButton::AlarmParams);
  Click(alarm_window.SoundButton(3, 7));
  EXPECT_TRUE(alarm_window.SoundButton(3, 7).isChecked());
  // Channel 3 starts with sound 3, so choosing 7 must release that button.
  EXPECT_FALSE(alarm_window.SoundButton(3, 3).isChecked());
  alarm_window.CancelButton().setFocus(Qt::TabFocusReason);

  QTest::keyClick(&alarm_window.CancelButton(), Qt::Key_Return);

  // The record in the settings store and the device's own copy are checked separately, since
  // either could have taken the 7.
  EXPECT_EQ(settings.params.Audio_K3, 3);
  EXPECT_EQ(device.Settings().Params().Audio_K3, 3);
  EXPECT_FALSE(alarm_window.isVisible());
}

// Return goes to the button that has the focus, and to "OK" from any other
// control; each row starts on a fresh device.
struct ReturnCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  MenuButton window;
  // Picks the control at run time, because the windows do not exist yet when the cases are listed.
  // A plain function pointer suffices as long as the lambdas capture nothing.
  QWidget& (*focus)(AlarmParamsWindow&, StartParamsWindow&);
  // Whether Return must act as "OK" and keep the change; false means that it is dropped.
  bool stored;
};

// Joins the window fixture with the parameter, so each case gets newly built windows and its own
// device.
class ReturnKeyTest : public ParamsWindowsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnKeyTest, PressesTheFocusedButtonElseOk) {
  const ReturnCase& c = GetParam();
  OpenFromMenuPanel(c.window);
  // A change that only "OK" stores.
  const bool alarm = c.window == MenuButton::AlarmParams;
  // The cast gives both arms of the conditional the common type QWidget&.
  Click(alarm ? static_cast<QWidget&>(alarm_window.SoundButton(3, 7))
              : start_window.TextColorButton(3));
  QWidget& focus = c.focus(alarm_window, start_window);
  focus.setFocus(Qt::TabFocusReason);
  // A hidden or disabled control would not take the focus, and the key press would then prove
  // nothing about it.
  ASSERT_EQ(focus.window()->focusWidget(), &focus);

  QTest::keyClick(&focus, Qt::Key_Return);

  EXPECT_FALSE(focus.window()->isVisible());
  if (alarm) {
    // The click chose sound 7, and 3 is the value from before; so 7 shows that Return stored the
    // change and 3 that it was dropped.
    EXPECT_EQ(settings.params.Audio_K3, c.stored ? 7 : 3);
  } else {
    EXPECT_EQ(settings.params.TextColor, c.stored ? 3 : kDefaultParameters.TextColor);
  }
}

// Only the two "Abbr" rows expect the change to be lost. The other six cover "OK" itself and
// controls that have no use for Return: check boxes, a radio button and a clock readout. A new row
// needs a name not yet taken.
INSTANTIATE_TEST_SUITE_P(
    ParamsWindows, ReturnKeyTest,
    ::testing::Values(
        ReturnCase{
            "AlarmAbbr", MenuButton::AlarmParams,
            [](AlarmParamsWindow& a, StartParamsWindow&) -> QWidget& { return a.CancelButton(); },
            false},
        ReturnCase{
            "AlarmOk", MenuButton::AlarmParams,
            [](AlarmParamsWindow& a, StartParamsWindow&) -> QWidget& { return a.OkButton(); },
            true},
        ReturnCase{
            "AlarmCheckBox", MenuButton::AlarmParams,
            [](AlarmParamsWindow& a, StartParamsWindow&) -> QWidget& { return a.KeyClickBox(); },
            true},
        ReturnCase{
            "AlarmRadioButton", MenuButton::AlarmParams,
            [](AlarmParamsWindow& a, StartParamsWindow&) -> QWidget& { return a.GongButton(2); },
            true},
        ReturnCase{"AlarmReadout", MenuButton::AlarmParams,
                   [](AlarmParamsWindow& a, StartParamsWindow&) -> QWidget& { return a.Clock(); },
                   true},
        ReturnCase{
            "StartAbbr", MenuButton::StartParams,
            [](AlarmParamsWindow&, StartParamsWindow& s) -> QWidget& { return s.CancelButton(); },
            false},
        ReturnCase{
            "StartOk", MenuButton::StartParams,
            [](AlarmParamsWindow&, StartParamsWindow& s) -> QWidget& { return s.OkButton(); },
            true},
        ReturnCase{"StartCheckBox", MenuButton::StartParams,
                   [](AlarmParamsWindow&, StartParamsWindow& s) -> QWidget& { return s.GongBox(); },
                   true}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(ParamsWindowsTest, EscapeLeavesTheRecordAsItWas) {
  OpenFromMenuPanel(MenuButton::AlarmParams);
  // The box must show the change first; otherwise an unchanged record after Escape would mean
  // nothing.
  Click(alarm_window.ChannelBox(2));
  EXPECT_TRUE(alarm_window.ChannelBox(2).isChecked());
  QTest::keyClick(&alarm_window.ChannelBox(2), Qt::Key_Escape);
  EXPECT_FALSE(alarm_window.isVisible());
  EXPECT_EQ(device.Settings().Params().Alarm_K2, 0);
  // Other entries may have been written meanwhile; only a write of the parameter record is ruled
  // out.
  EXPECT_TRUE(settings.writes.empty() || std::find(settings.writes.begin(), settings.writes.end(),
                                                   "Parameter-Record") == settings.writes.end());
}

TEST_F(ParamsWindowsTest, TestPanelsPlayTheirSoundsByMouseAndKeyboard) {
  OpenFromMenuPanel(MenuButton::AlarmParams);
  // Drops sounds made while starting and opening, so the counts below come from the test panels
  // alone.
  sound.events.clear();
  Click(alarm_window.SoundTest(5));
  alarm_window.GongTest(2).setFocus();
  QTest::keyClick(&alarm_window.GongTest(2), Qt::Key_Space);
  EXPECT_EQ(sound.Plays("RSOUND5").size(), 1u);
  EXPECT_EQ(sound.Plays("GONG2").size(), 1u);
}

// Collects the radio buttons and check boxes and leaves out push buttons, which have no lasting
// state. The order stays that of the child tree, so lists taken from the same form can be compared
// place by place.
std::vector<QAbstractButton*> Choices(QWidget& form) {
  std::vector<QAbstractButton*> choices;
  for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
    if (qobject_cast<QRadioButton*>(b) != nullptr || qobject_cast<QCheckBox*>(b) != nullptr) {
      choices.push_back(b);
    }
  }
  return choices;
}

// What the window shows of its working copy.
std::vector<bool> Shown(QWidget& form) {
  std::vector<bool> checked;
  for (QAbstractButton* b : Choices(form)) {
    checked.push_back(b->isChecked());
  }
  return checked;
}

// Performs a named action through the accessible interface, checking first that it is offered,
// since `doAction` reports no failure. ASSERT needs a void function and on failure leaves only
// this helper, not its caller.
void DoAccessibleAction(QWidget& control, const QString& action) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control);
  ASSERT_NE(iface, nullptr);
  ASSERT_NE(iface->actionInterface(), nullptr);
  ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action)) << action.toStdString();
  iface->actionInterface()->doAction(action);
}

// A screen reader's toggle of each radio button and check box does what its
// click does, outlives the next render, and is stored by "OK" pressed through
// its accessible action too.
class AccessibleChoiceTest : public ParamsWindowsTest {
 protected:
  // For each button, clicks it, notes what the whole form shows, and cancels. It then reopens the
  // form, toggles the same button through its accessible action, and expects the same picture
  // before and after storing. Stored changes pile up from button to button, so `before` is taken
  // afresh each time.
  void ExpectToggleActsAsClick(PopupItem item, QWidget& form, QPushButton& ok,
                               QPushButton& cancel) {
    const auto open = [&] {
      window.Popup().Item(item).trigger();
      ASSERT_TRUE(form.isVisible());
    };
    // A radio button already chosen changes nothing: it comes again once
    // another of its group has been stored.
    std::vector<QAbstractButton*> pending = Choices(form);
    // Say the first of three radio buttons is chosen: pass one puts it off, then stores the second
    // and the third. In pass two the first is no longer chosen and can be toggled. Two passes are
    // the limit, so the loop always ends.
    for (int pass = 0; pass < 2 && !pending.empty(); ++pass) {
      std::vector<QAbstractButton*> later;
      for (QAbstractButton* button : pending) {
        const std::string name = AccessibleName(*button).toStdString();
        open();
        // Disabled buttons wait as well, because a choice stored in the meantime may enable them,
        // as the PC time box does for the alarm start button.
        if (!button->isEnabled() ||
            (qobject_cast<QRadioButton*>(button) != nullptr && button->isChecked())) {
          later.push_back(button);
          Click(cancel);
          continue;
        }
        const std::vector<bool> before = Shown(form);
        Click(*button);
        const std::vector<bool> by_click = Shown(form);
        // A click that changed nothing would make the later comparison with `by_click` pass
        // without proof.
        ASSERT_NE(by_click, before) << name;
        Click(cancel);

        open();
        // Shows that cancelling dropped the click, so the toggle starts from the same state as the
        // click did.
        ASSERT_EQ(Shown(form), before) << name;
        DoAccessibleAction(*button, QAccessibleActionInterface::toggleAction());
        // Forces a redraw from the working copy; a toggle that had reached only the widget would
        // be undone here.
        window.Render();
        EXPECT_EQ(Shown(form), by_click) << name;

        DoAccessibleAction(ok, QAccessibleActionInterface::pressAction());
        // The wait allows for an accessible press that is carried out later, from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); })) << name;
        open();
        // The form has been closed and opened again, so it now shows what "OK" stored.
        EXPECT_EQ(Shown(form), by_click) << name << " stored";
        Click(cancel);
      }
      pending = later;
    }
    // Whatever is left after both passes was never tried, and fails here instead of being skipped
    // unnoticed.
    for (QAbstractButton* button : pending) {
      ADD_FAILURE() << "never toggled: " << AccessibleName(*button).toStdString();
    }
  }
};

TEST_F(AccessibleChoiceTest, StartParameters) {
  ExpectToggleActsAsClick(PopupItem::StartParams, start_window, start_window.OkButton(),
                          start_window.CancelButton());
}

TEST_F(AccessibleChoiceTest, AlarmParameters) {
  ExpectToggleActsAsClick(PopupItem::AlarmParams, alarm_window, alarm_window.OkButton(),
                          alarm_window.CancelButton());
}

TEST_F(ParamsWindowsTest, ColoursPreviewInTheReadOutsAndThePcTimeOffersAlarmMode) {
  OpenFromMenuPanel(MenuButton::StartParams);
  Click(start_window.TextColorButton(1));
  Click(start_window.BkgColorButton(1));
  // Both readouts must follow the two clicks at once, although "OK" has not been pressed.
  for (ClockReadout* clock : {&start_window.DeviceClock(), &start_window.PcClock()}) {
    EXPECT_EQ(clock->palette().color(QPalette::Text), ToQColor(kLcdTextColors[1]));
    EXPECT_EQ(clock->palette().color(QPalette::Base), ToQColor(kLcdBkgColorsLit[1]));
  }

  ASSERT_FALSE(start_window.PcTimeSyncBox().isChecked());
  EXPECT_FALSE(start_window.StartAlButton().isEnabled());
  // Ticking the box does two things: it enables the alarm start button and also selects it, which
  // releases the clock start button in the same group.
  Click(start_window.PcTimeSyncBox());
  EXPECT_TRUE(start_window.StartAlButton().isEnabled());
  EXPECT_TRUE(start_window.StartAlButton().isChecked());
  EXPECT_FALSE(start_window.StartUhrButton().isChecked());
  EXPECT_EQ(start_window.StartAlLabel().palette().color(QPalette::WindowText),
            ToQColor(kLabelSilver));
}

// Tab stops once in each group of radio buttons, on the chosen one, in a
// group a screen reader names.
TEST_F(ParamsWindowsTest, TabLandsOnTheChosenColourInANamedGroup) {
  OpenFromMenuPanel(MenuButton::StartParams);
  start_window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&start_window));
  // Gathers a numbered row of buttons, counted from 1, as plain widgets, so that groups of
  // different length can be searched alike.
  const auto colours = [&](auto button_of, int count) {
    std::vector<QWidget*> buttons;
    for (int i = 1; i <= count; ++i) {
      buttons.push_back(&button_of(i));
    }
    return buttons;
  };
  // The explicit return type matters: a deduced one would drop the reference, and widgets cannot
  // be copied.
  const std::vector<QWidget*> texts =
      colours([&](int i) -> QWidget& { return start_window.TextColorButton(i); }, 5);
  const std::vector<QWidget*> backgrounds =
      colours([&](int i) -> QWidget& { return start_window.BkgColorButton(i); }, 2);

  std::vector<QWidget*> tab_stops;
  // Collects the focus after each of 40 presses. Going round more than once does no harm, since
  // the sets below keep each widget once.
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(&start_window, Qt::Key_Tab);
    tab_stops.push_back(start_window.focusWidget());
  }
  for (const std::vector<QWidget*>* group : {&texts, &backgrounds}) {
    std::set<QWidget*> reached;
    for (QWidget* stop : tab_stops) {
      if (std::find(group->begin(), group->end(), stop) != group->end()) {
        reached.insert(stop);
      }
    }
    // One entry means that Tab reached the group, but on a single button; zero would mean that it
    // was passed over.
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_TRUE(static_cast<QAbstractButton*>(*reached.begin())->isChecked());
  }

  // The buttons' common parent is the group that a screen reader announces, so role and name are
  // asked of it.
  QWidget& group = *texts[0]->parentWidget();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&group);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Grouping);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Schriftfarbe"));
  // The label beside it says its name: no description repeats it.
  EXPECT_EQ(AccessibleText(start_window.TextColorButton(1), QAccessible::Description), QString());

  // Only the chosen colour keeps its Tab stop.
  for (int i = 1; i <= 5; ++i) {
    QRadioButton& b = start_window.TextColorButton(i);
    EXPECT_EQ(b.focusPolicy(), b.isChecked() ? Qt::StrongFocus : Qt::ClickFocus) << i;
  }
}

TEST_F(ParamsWindowsTest, ZurueckInTheContextMenuOnlyHidesTheStartWindow) {
  OpenFromMenuPanel(MenuButton::StartParams);
  QMenu* menu = start_window.findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Zurück"));
  menu->actions()[0]->trigger();
  EXPECT_FALSE(start_window.isVisible());
  // The menu panel from which the window was opened must stay, which tells hiding this window
  // apart from closing everything.
  EXPECT_TRUE(window.Menu().isVisible());
}

TEST_F(ParamsWindowsTest, BothWindowsOpenTogetherKeepEachOthersChanges) {
  OpenFromMenuPanel(MenuButton::AlarmParams);
  // The menu panel would close the open window; the popup menu does not.
  window.Popup().Item(PopupItem::StartParams).trigger();
  ASSERT_TRUE(alarm_window.isVisible());
  ASSERT_TRUE(start_window.isVisible());
  // Both windows are changed before either is stored. The alarm window's "OK" comes last, so it
  // would bring back the old text colour if it wrote the whole record as it was when it opened.
  Click(alarm_window.MinIncrButton(2));
  Click(start_window.TextColorButton(3));
  Click(start_window.OkButton());
  Click(alarm_window.OkButton());
  // The second step button stands for 15 minutes, the third colour button for index 3.
  EXPECT_EQ(settings.params.Min_Incr, 15);
  EXPECT_EQ(settings.params.TextColor, 3);
  // The stored colour must also have reached the device's display, not just the record.
  EXPECT_EQ(window.Lcd().Row(0).Color(), ToQColor(kLcdTextColors[3]));
}

}  // namespace
}  // namespace tempolaris::ui

namespace tempolaris::ui {
namespace {

// A reader listening as the field is made finds the time in its name, and
// hears nothing of each tick.
TEST(ClockReadoutTest, ReadAsNameAndTimeAndSilentAsItTicks) {
  // Switched on before the readout is built, so that it is constructed as it would be with a
  // screen reader already running.
  QAccessible::setActive(true);
  QWidget parent;
  ClockReadout readout(QStringLiteral("PC-Zeit"), &parent);
  readout.SetText(QStringLiteral("10:00:30"));
  EXPECT_EQ(AccessibleName(readout), QStringLiteral("PC-Zeit 10:00:30"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&readout)->textInterface(), nullptr)
      << "no text whose every change a reader would speak";
}

}  // namespace
}  // namespace tempolaris::ui
