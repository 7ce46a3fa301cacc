// The help book and the information window beside the device.
#include <gtest/gtest.h>

#include <functional>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// Starts the device before each test body, which then reaches both windows through v.windows.
class HelpAndInfo : public RunningDevice {
 protected:
  void SetUp() override { v.PowerOn(); }
  HelpForm& help() { return v.windows->help; }
  InfoForm& info() { return v.windows->info; }
  bool Shown(FormId id) { return d().FormVisible(id); }
};

// The file's value first, then each background as the start window chooses it.
TEST(HelpMemo, ColoursFollowTheLcdBackgroundAtEachShowing) {
  // The value 7 expects the same colours as the blue background, 2. The rows run in order on one
  // device, so each showing must replace the colours of the one before.
  const struct {
    std::uint8_t bkg;
    bool chosen;
    Color text, background;
  } cases[] = {
      {7, false, 0xFFFFFF, 0xA83000},  // a value outside the table reads no colour beyond it
      {1, true, 0x000000, 0x274F00},   // green LCD: black on dark green
      {2, true, 0xFFFFFF, 0xA83000},   // blue LCD: white on dark blue, back from green
  };
  VirtualDevice dev;
  // Set before PowerOn, so the start finds it as a stored value and no choice in the start window
  // is involved.
  dev.memory_settings.params.BkgColor = cases[0].bkg;
  dev.PowerOn();
  HelpForm& help = dev.windows->help;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.bkg));
    if (c.chosen) {
      ChooseLcdBackground(dev, c.bkg);
    }
    dev.device->Bedienung1Click();
    EXPECT_EQ(help.Face().memo_text_color, c.text);
    EXPECT_EQ(help.Face().memo_background_color, c.background);
    // Closed so that the next round is a new showing; an open window would not be shown again and
    // would keep its colours.
    help.Button1Click();
  }
}

TEST_F(HelpAndInfo, EachShowingFocusesOk) {
  d().Bedienung1Click();
  EXPECT_EQ(help().Frame().showings, 1);
  d().Bedienung1Click();
  EXPECT_EQ(help().Frame().showings, 1) << "an open window is not shown again";
  help().Zurueck1Click();
  d().Bedienung1Click();
  EXPECT_EQ(help().Frame().showings, 2);
}

TEST_F(HelpAndInfo, TheChosenPageStaysAcrossShowings) {
  d().Bedienung1Click();
  EXPECT_EQ(help().Face().active_page, HelpPageId::SinnDieserUhr) << "the first showing";
  help().PageControl1Change(HelpPageId::Tasten);
  help().Button1Click();
  d().Bedienung1Click();
  EXPECT_EQ(help().Face().active_page, HelpPageId::Tasten);

  // Hidden by the device rather than by its own button: the page stays too.
  help().PageControl1Change(HelpPageId::Anzeige);
  d().Panel_PopUpClick();
  // Had the window stayed open, the next click would not show it anew and the page check would
  // prove nothing.
  ASSERT_FALSE(Shown(FormId::Help));
  d().Bedienung1Click();
  EXPECT_EQ(help().Face().active_page, HelpPageId::Anzeige);
}

TEST_F(HelpAndInfo, OkAndBackCloseTheWindowAndTheMenuPanel) {
  // The openers are all Device methods, so a member pointer is enough; the closers belong to two
  // window types and need a std::function.
  const struct {
    const char* what;
    FormId form;
    void (Device::*open)();
    std::function<void()> close;
  } cases[] = {
      {"help OK", FormId::Help, &Device::Bedienung1Click, [this] { help().Button1Click(); }},
      {"help Zurück", FormId::Help, &Device::Bedienung1Click, [this] { help().Zurueck1Click(); }},
      {"info OK", FormId::ProgramInfo, &Device::Panel_ProgrammInfoClick,
       [this] { info().Button_OKClick(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu panel is brought up first, since otherwise the last check would have nothing to
    // show.
    d().Panel_PopUpClick();
    (d().*c.open)();
    ASSERT_TRUE(Shown(c.form));
    c.close();
    EXPECT_FALSE(Shown(c.form));
    EXPECT_FALSE(d().Face().menu_panel_visible);
  }
}

TEST_F(HelpAndInfo, HelpGivesWayToMenuInfoAndTaskbarButInfoStays) {
  const struct {
    const char* what;
    void (Device::*act)();
    bool help_stays, info_stays;
  } cases[] = {
      {"menu panel", &Device::Panel_PopUpClick, false, true},
      {"information window", &Device::Panel_ProgrammInfoClick, false, true},
      {"taskbar", &Device::Panel_BackgrClick, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The information window has to come first: opened second, it would close the help window.
    d().Panel_ProgrammInfoClick();
    d().Bedienung1Click();
    ASSERT_TRUE(Shown(FormId::Help));
    (d().*c.act)();
    EXPECT_EQ(Shown(FormId::Help), c.help_stays);
    EXPECT_EQ(Shown(FormId::ProgramInfo), c.info_stays);
    // Leaves both windows closed for the next round; the help window has already gone by the act
    // itself.
    info().Button_OKClick();
  }
}

TEST_F(HelpAndInfo, BothSitInsideTheMainWindowsCornerAndFollowIt) {
  d().OnWindowMoved(200, 100);
  d().Bedienung1Click();
  d().Panel_ProgrammInfoClick();
  // Opening the information window has just closed the help window, so it is opened once more to
  // have both up.
  d().Bedienung1Click();
  ASSERT_TRUE(Shown(FormId::Help) && Shown(FormId::ProgramInfo));
  // The offset from the main window is 18 to the right and 16 down: 200 + 18 and 100 + 16.
  EXPECT_EQ(help().Frame().left, 218);
  EXPECT_EQ(help().Frame().top, 116);

  d().OnWindowMoved(-40, 700);
  // -40 + 18 gives -22: a place left of the screen's zero is kept, not pulled back in.
  EXPECT_EQ(help().Frame().left, -22);
  EXPECT_EQ(help().Frame().top, 716);
  EXPECT_EQ(info().Frame().left, -22);
  EXPECT_EQ(info().Frame().top, 716);

  // A hidden window takes its place when it is shown next.
  help().Button1Click();
  d().OnWindowMoved(10, 20);
  d().Bedienung1Click();
  EXPECT_EQ(help().Frame().left, 28);
  EXPECT_EQ(help().Frame().top, 36);
}

TEST_F(HelpAndInfo, InfoShowsTheMainWindowsVersionText) {
  d().Panel_ProgrammInfoClick();
  // Two empty texts would pass the comparison below, so emptiness is ruled out first.
  EXPECT_FALSE(info().Face().version.empty());
  EXPECT_EQ(info().Face().version, d().Face().version_i);
}

}  // namespace
}  // namespace tempolaris::testing
