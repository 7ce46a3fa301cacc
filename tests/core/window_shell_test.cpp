/*
 * Drives the device through its button handlers and window callbacks and checks what comes of it:
 * the face, the shell's taskbar state, and the recorded sounds, window calls and settings writes.
 * Time is virtual and stands still between calls, so the expected instants are exact. Settings
 * that shape a run are filled in before PowerOn. Tests that loop over settings or start conditions
 * build a fresh VirtualDevice per pass, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

class WindowShell : public RunningDevice {
 protected:
  bool Shown(FormId id) { return d().Face().form_visible[static_cast<int>(id)]; }
  // Checks on each use that the shell and the face agree about the question, then answers from the
  // face. A disagreement is reported but does not stop the test.
  bool QuestionOpen() {
    EXPECT_EQ(d().Shell().ExitQuestionOpen(), d().Face().exit_panel_visible);
    return d().Face().exit_panel_visible;
  }
  bool MenuOpen() { return d().Face().menu_panel_visible; }
  // The seconds ticks heard after an instant.
  std::vector<std::int64_t> TicksAfter(std::int64_t instant) const {
    std::vector<std::int64_t> ticks;
    // Strictly later: a tick on the instant itself is left out, so after 5000 the first one that
    // can count is 6000.
    for (const std::int64_t t : PlayTimes("RSECTICK")) {
      if (t > instant) {
        ticks.push_back(t);
      }
    }
    return ticks;
  }
};

// "x" holds the seconds tick for 6 s as the question opens; closing it by
// "x" again holds nothing.
TEST_F(WindowShell, ExitButtonOpensAndClosesTheQuestion) {
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.params.Stundengong = 0;
  v.PowerOn();
  RunUntil(5000);
  d().Panel_ExitClick();
  EXPECT_TRUE(QuestionOpen());
  EXPECT_EQ(d().Face().focus, FocusTarget::ExitNo);
  // Opened at 5000, the hold lasts to 11000. The tick due on 11000 itself is still silent; the
  // first one heard again is that of 12000, checked at the end.
  RunUntil(11000);
  EXPECT_EQ(TicksAfter(5000), std::vector<std::int64_t>{}) << "the seconds tick holds";
  EXPECT_FALSE(v.scheduler.Armed(TimerId::Timer3)) << "the hold ends after 6 s";
  const std::size_t sounds = v.sound.events.size();
  d().Panel_ExitClick();
  EXPECT_FALSE(QuestionOpen());
  EXPECT_EQ(d().Face().focus, FocusTarget::None);
  EXPECT_EQ(v.sound.events.size(), sounds);
  RunUntil(12000);
  EXPECT_EQ(TicksAfter(11000), std::vector<std::int64_t>{12000}) << "closing starts no hold";
}

// "Nein" sounds the confirmation and holds the tick; without a sound device
// the hold is heard once one appears.
TEST_F(WindowShell, NoClosesTheQuestionWithTheConfirmationSoundAndAHold) {
  for (const bool sound : {true, false}) {
    VirtualDevice dev;
    dev.sound.available = sound;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.PowerOn();
    dev.AdvanceBy(5000);
    dev.device->Panel_ExitClick();
    dev.AdvanceBy(7000);  // the hold of "x" is over
    dev.sound.events.clear();
    dev.device->Button_Application_NoEndClick();
    EXPECT_FALSE(dev.device->Face().exit_panel_visible);
    EXPECT_FALSE(dev.device->Shell().ExitQuestionOpen());
    // In the second pass the sound device appears only after the click, so the confirmation is
    // lost, but the hold must have started all the same.
    dev.sound.available = true;
    dev.AdvanceBy(7000);
    // Clicked at 12000, the hold swallows the ticks of 13000 to 18000. The next falls on 19000,
    // which is also where the advance ends, so one tick is expected in both passes.
    std::vector<SoundEvent> expected{{19000, "RSECTICK"}};
    if (sound) {
      // With sound the click first calls stop and then confirms, both on 12000; the comparison
      // checks this order too.
      expected.insert(expected.begin(), {{12000, "stop"}, {12000, "RBtn_OK"}});
    }
    EXPECT_EQ(dev.sound.events, expected) << sound << ": no tick for 6 s";
  }
}

TEST_F(WindowShell, YesSavesAndEnds) {
  v.PowerOn();
  d().Panel_ExitClick();
  v.memory_settings.writes.clear();
  d().Button_Application_EndClick();
  EXPECT_EQ(v.memory_settings.writes,
            (std::vector<std::string>{"Last start 2", "WindowPosition", "Parameter-Record",
                                      "Alarm-Parameter"}));
  EXPECT_TRUE(d().ExitRequested());
  EXPECT_TRUE(v.window.quit);
}

TEST_F(WindowShell, OpenQuestionBlocksMenuAndInfoButNotTheTaskbar) {
  v.PowerOn();
  d().Panel_PopUpClick();
  ASSERT_TRUE(MenuOpen());
  d().Panel_ExitClick();
  d().Panel_PopUpClick();
  EXPECT_FALSE(MenuOpen()) << "the open menu closes and none opens";
  d().Panel_ProgrammInfoClick();
  EXPECT_FALSE(Shown(FormId::ProgramInfo));
  EXPECT_TRUE(QuestionOpen());
  d().Panel_BackgrClick();
  EXPECT_FALSE(QuestionOpen());
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  EXPECT_EQ(v.window.minimized, 1);
  d().OnRestoredFromTaskbar();
  d().Panel_PopUpClick();
  EXPECT_TRUE(MenuOpen());
  d().Panel_ProgrammInfoClick();
  EXPECT_TRUE(Shown(FormId::ProgramInfo));
}

TEST_F(WindowShell, EscapeClosesTheQuestionFirstThenTheMenu) {
  v.PowerOn();
  d().Panel_PopUpClick();
  d().Panel_ExitClick();
  d().OnEscapeKey();
  EXPECT_FALSE(QuestionOpen());
  // Whether the menu outlived the first Escape is left open. This press gives a known start either
  // way: it opens a closed menu and leaves an open one open.
  d().Panel_PopUpClick();
  ASSERT_TRUE(MenuOpen());
  d().OnEscapeKey();
  EXPECT_FALSE(MenuOpen());
}

TEST_F(WindowShell, MenuPanelOpensOverClosedWindowsAndClosesWithThem) {
  v.PowerOn();
  d().Bedienung1Click();
  ASSERT_TRUE(Shown(FormId::Help));
  d().Panel_PopUpClick();
  EXPECT_TRUE(MenuOpen());
  EXPECT_FALSE(Shown(FormId::Help)) << "M hides the other windows";
  d().Panel_PopUpClick();
  EXPECT_TRUE(MenuOpen()) << "a second M leaves it open";

  struct Entry {
    void (Device::*open)();
    FormId form;
  };
  const Entry entries[] = {{&Device::Bedienung1Click, FormId::Help},
                           {&Device::ParametereingabeClick, FormId::StartParams},
                           {&Device::Alarmparameter1Click, FormId::AlarmParams},
                           {&Device::Alarmtexteeditieren1Click, FormId::AlarmTexts},
                           {&Device::Alarmbersicht1Click, FormId::AlarmOverview}};
  for (const Entry& e : entries) {
    // The close at the end of the previous pass took the menu away, so it is opened again for this
    // entry. On the first pass it is still open, and the press changes nothing.
    d().Panel_PopUpClick();
    const int repaints = v.window.repaints;
    (d().*e.open)();
    EXPECT_TRUE(Shown(e.form));
    EXPECT_EQ(v.window.repaints, repaints + 1) << "a pending repaint first";
    EXPECT_TRUE(MenuOpen()) << "the entry leaves the menu alone";
    CloseWindow(v, e.form);
    EXPECT_FALSE(Shown(e.form));
    EXPECT_FALSE(MenuOpen());
  }
  d().Panel_PopUpClick();
  d().FormPaint();
  EXPECT_FALSE(MenuOpen()) << "every paint hides it";
}

// A window that is not built cannot be opened: its menu entries, or " i",
// stay disabled.
TEST(WindowOpeners, AreEnabledForTheBuiltWindowsOnly) {
  struct Stub : DeviceForm {
    void FormShow() override {}
  };
  // Each pass attaches a single window under one id and then asks about every id, so an opener
  // tied to the wrong window shows up as well as a missing one. The window is attached before
  // PowerOn, just as the full set is in the VirtualDevice constructor.
  for (int built = 0; built < kFormCount; ++built) {
    SCOPED_TRACE(built);
    VirtualDevice v{VirtualDevice::WithoutWindows{}};
    Stub window;
    v.device->AttachForm(static_cast<FormId>(built), window);
    v.PowerOn();
    for (int id = 0; id < kFormCount; ++id) {
      EXPECT_EQ(v.device->Face().OpenerEnabled(static_cast<FormId>(id)), id == built) << id;
    }
  }
  VirtualDevice all;
  all.PowerOn();
  for (int id = 0; id < kFormCount; ++id) {
    EXPECT_TRUE(all.device->Face().OpenerEnabled(static_cast<FormId>(id))) << id;
  }
}

// The parameter windows show a clock on a timer of their own: opening a
// window starts its own timer only, and its close stops it.
TEST_F(WindowShell, EachWindowRunsOnlyItsOwnTimer) {
  struct Case {
    void (Device::*open)();
    FormId form;
    bool start_params_clock;
    bool alarm_params_clock;
  };
  const Case cases[] = {
      {&Device::ParametereingabeClick, FormId::StartParams, true, false},
      {&Device::Alarmparameter1Click, FormId::AlarmParams, false, true},
      {&Device::Bedienung1Click, FormId::Help, false, false},
      {&Device::Alarmtexteeditieren1Click, FormId::AlarmTexts, false, false},
      {&Device::Alarmbersicht1Click, FormId::AlarmOverview, false, false},
      {&Device::Verlauf1Click, FormId::Journal, false, false},
  };
  v.PowerOn();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.form));
    (d().*c.open)();
    ASSERT_TRUE(Shown(c.form));
    // Both timers are checked for each window, so a window that starts the other's clock fails
    // here.
    EXPECT_EQ(d().Timer(TimerId::StartParamsClock).Enabled(), c.start_params_clock);
    EXPECT_EQ(d().Timer(TimerId::AlarmParamsClock).Enabled(), c.alarm_params_clock);
    CloseWindow(v, c.form);
    EXPECT_FALSE(d().Timer(TimerId::StartParamsClock).Enabled());
    EXPECT_FALSE(d().Timer(TimerId::AlarmParamsClock).Enabled());
  }
}

TEST_F(WindowShell, InfoAndTaskbarHideTheMenuWindowsButNotEachOther) {
  v.PowerOn();
  d().Alarmtexteeditieren1Click();
  // The info window takes away a menu window that is open, but a menu window opened later does not
  // take away the info window. Leaving for the taskbar then hides Help alone.
  d().Panel_ProgrammInfoClick();
  EXPECT_TRUE(Shown(FormId::ProgramInfo));
  EXPECT_FALSE(Shown(FormId::AlarmTexts));
  d().Bedienung1Click();
  d().Panel_BackgrClick();
  EXPECT_FALSE(Shown(FormId::Help));
  EXPECT_TRUE(Shown(FormId::ProgramInfo));
}

TEST_F(WindowShell, ExitButtonLightsUpOverTheStripButtons) {
  v.PowerOn();
  // Before the pointer has moved, the button has its initial colour. Once lit, it does not return
  // to that one but to kButtonFaceColor.
  EXPECT_EQ(d().Face().exit_button,
            (StripButtonLook{kStripButtonInitialColor, kStripCaptionBlack}));
  d().Panel_ExitMouseMove();
  EXPECT_EQ(d().Face().exit_button, (StripButtonLook{0xC0C0C0, 0x0000FF}));
  d().Panel13MouseMove();
  EXPECT_EQ(d().Face().exit_button, (StripButtonLook{kButtonFaceColor, kStripCaptionBlack}));
}

// Sent away by "-" or by the desktop's minimise, the device comes back for a
// due alarm and goes away again once it is acknowledged.
TEST_F(WindowShell, AlarmFetchesTheDeviceFromTheTaskbarAndSendsItBack) {
  struct Case {
    const char* how;
    bool by_desktop;
    bool ack_by_hand;
  };
  const Case cases[] = {{"-, by hand", false, true},
                        {"desktop, by hand", true, true},
                        {"desktop, by itself", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Starts 30 s before the alarm set for 10:02, so the advance by 31 s ends one second into the
    // ringing.
    VirtualDevice dev(CivilTime{2026, 12, 15, 10, 1, 30, 0});
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.memory_settings.table[1] = SetAlarm(10, 2, 1, 5);
    dev.PowerOn();
    Device& d = *dev.device;
    if (c.by_desktop) {
      d.OnWindowMinimizedChanged(true);
    } else {
      d.Panel_BackgrClick();
      d.OnWindowMinimizedChanged(true);  // what the window manager reports
    }
    EXPECT_EQ(d.Shell().Taskbar(), TaskbarState::AtTaskbar);
    // One minimise request in either case: a report from the desktop alone leads to one, and the
    // report that follows the click adds none.
    EXPECT_EQ(dev.window.minimized, 1);
    dev.AdvanceBy(31000);  // 10:02:01
    ASSERT_TRUE(d.Alarms().AlarmRinging());
    EXPECT_EQ(dev.window.restored, 1);
    // The state has to survive this report, since the return to the taskbar after the
    // acknowledgement is checked below.
    d.OnWindowMinimizedChanged(false);
    EXPECT_EQ(d.Shell().Taskbar(), TaskbarState::FetchedByAlarm)
        << "the restore report leaves the alarm's state";
    if (c.ack_by_hand) {
      dev.AdvanceBy(3000);
      d.BitBtn_QuittierungClick();
    } else {
      dev.AdvanceBy(60000);
    }
    EXPECT_FALSE(d.Alarms().AlarmRinging());
    EXPECT_EQ(d.Shell().Taskbar(), TaskbarState::AtTaskbar);
    EXPECT_EQ(dev.window.minimized, 2);
    d.OnWindowMinimizedChanged(true);
    EXPECT_EQ(dev.window.minimized, 2) << "no second send-away";
  }
}

TEST_F(WindowShell, SecondsTickInTheTaskbarFollowsStartOpt4) {
  for (const std::uint8_t opt4 : {std::uint8_t{0}, std::uint8_t{1}}) {
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt3 = 1;
    dev.memory_settings.params.StartOpt4 = opt4;
    dev.memory_settings.params.Stundengong = 0;
    dev.PowerOn();
    dev.AdvanceBy(2000);
    dev.device->Panel_BackgrClick();
    // Counted from here, the 5 s in the taskbar span the ticks of 3000 to 7000: five with
    // StartOpt4 set, none without.
    const std::size_t before = dev.sound.Plays("RSECTICK").size();
    dev.AdvanceBy(5000);
    EXPECT_EQ(dev.sound.Plays("RSECTICK").size(), before + (opt4 ? 5 : 0)) << int(opt4);
    dev.device->OnRestoredFromTaskbar();
    dev.device->FormPaint();
    EXPECT_EQ(dev.device->Shell().Taskbar(), TaskbarState::Normal);
    const std::size_t back = dev.sound.Plays("RSECTICK").size();
    // Back in view the option no longer matters: both passes must hear the ticks of 8000, 9000 and
    // 10000.
    dev.AdvanceBy(3000);
    EXPECT_EQ(dev.sound.Plays("RSECTICK").size(), back + 3) << "the tick resumes";
  }
}

TEST_F(WindowShell, DesktopCloseAsksTheQuestionInPlainView) {
  v.PowerOn();
  d().OnCloseRequested();
  EXPECT_TRUE(QuestionOpen());
  EXPECT_EQ(v.window.restored, 0);
  d().OnCloseRequested();
  EXPECT_TRUE(QuestionOpen()) << "a second close does not toggle it shut";
  d().Button_Application_NoEndClick();

  // Now the window is minimised. A question asked there would go unseen, so the close request has
  // to restore the window as well as open the question.
  d().OnWindowMinimizedChanged(true);
  d().OnCloseRequested();
  EXPECT_EQ(v.window.restored, 1) << "restored first";
  EXPECT_TRUE(QuestionOpen());
  EXPECT_FALSE(v.window.quit);
}

// A signal cannot be answered with a question: one save, then the end,
// with a refusal said where no window is left to show it.
TEST_F(WindowShell, TerminationSavesOnceAndEndsEvenWhenTheSaveFails) {
  for (const bool refuse : {false, true}) {
    VirtualDevice dev;
    dev.PowerOn();
    dev.memory_settings.refuse_writes = refuse;
    dev.memory_settings.writes.clear();
    dev.device->OnTerminationRequested();
    dev.device->OnTerminationRequested();
    EXPECT_TRUE(dev.window.quit) << refuse;
    EXPECT_TRUE(dev.device->ExitRequested()) << refuse;
    // A refused write is not logged, hence 0. Four is the number of writes that "Ja" makes in
    // YesSavesAndEnds.
    EXPECT_EQ(dev.memory_settings.writes.size(), refuse ? 0u : 4u) << refuse;
    EXPECT_TRUE(dev.window.errors.empty()) << refuse;
    EXPECT_EQ(dev.window.failures_on_exit.size(), refuse ? 1u : 0u) << refuse;
  }
}

// "OK" waits with the event loop running: the clock ticks, the cursor blinks
// and another key is handled in the middle of the wait.
TEST_F(WindowShell, WaitOfOkHandlesTicksAndKeys) {
  StartInAlarmMode();
  RunUntil(500);
  keys().Mode(kModeAlarmEntry);
  keys().Right(3);
  keys().Up(5);
  const DeviceTimeMs clock = d().Clock().DeviceTime();
  const bool cursor = d().Face().cursor.visible;
  const Color text = d().Face().lcd.text_color;
  bool cursor_blinked = false;
  // Starts out equal to text, so the check at the end fails if the action never ran.
  Color text_in_wait = text;
  // Ok is entered at 500 and returns at 1500, so 900 lies inside its wait. The fake window's
  // WaitForNextEvent runs the scheduler one event at a time, which is how this action and the tick
  // of 1000 get their turn before Ok has returned.
  v.At(900, [&] {
    cursor_blinked = d().Face().cursor.visible != cursor;
    d().Button_BackLightClick();
    text_in_wait = d().Face().lcd.text_color;
  });
  keys().Ok();
  EXPECT_EQ(v.scheduler.Now(), 1500);
  EXPECT_EQ(d().Clock().DeviceTime() - clock, 1000) << "the tick at 1000 ms ran inside the wait";
  EXPECT_TRUE(cursor_blinked);
  EXPECT_NE(text_in_wait, text) << "the backlight key was handled in the wait";
  EXPECT_EQ(d().Alarms().AlarmCount(), 1);
  EXPECT_FALSE(v.scheduler.Armed(TimerId::Delay1));
}

}  // namespace
}  // namespace tempolaris::testing
