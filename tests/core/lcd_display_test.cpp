/*
 * Checks what the clock's face shows: two text rows, their colours, the LEDs and the blinking
 * cursor bar. Tests work the device through click handlers or Keys, advance virtual time, then
 * read Row0, Row1 and Face(). LcdTest switches the device on before the test body, while LcdSeeded
 * leaves that to the test, so that settings written first are there at power-on. Tests that
 * compare several settings build a new VirtualDevice per case, so nothing carries over. A default
 * VirtualDevice shows 10:00:30 on 15.12.2026 after PowerOn, and the expected times count from
 * there.
 */
#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris {
namespace {

using testing::Keys;
using testing::SetAlarm;
using testing::VirtualDevice;

class LcdTest : public ::testing::Test {
 protected:
  void SetUp() override { v.PowerOn(); }
  Device& d() { return *v.device; }
  // Opens or closes a window as the menu and the window's own close do.
  void Show(FormId form, bool visible) {
    if (!visible) {
      CloseWindow(v, form);
      return;
    }
    switch (form) {
      case FormId::AlarmTexts:
        d().Alarmtexteeditieren1Click();
        break;
      case FormId::StartParams:
        d().ParametereingabeClick();
        break;
      case FormId::Help:
        d().Bedienung1Click();
        break;
      case FormId::AlarmOverview:
        d().Alarmbersicht1Click();
        break;
      case FormId::ProgramInfo:
        d().Panel_ProgrammInfoClick();
        break;
      case FormId::AlarmParams:
        d().Alarmparameter1Click();
        break;
      case FormId::Journal:
        d().Verlauf1Click();
        break;
      case FormId::Count:
        break;
    }
  }
  void PressMode(int mode) { d().SpeedButton_Uhr_ModusClick(mode); }
  VirtualDevice v;
};

// Tests that fill the settings file first and then switch the device on.
class LcdSeeded : public LcdTest {
 protected:
  void SetUp() override {}
};

// The alarm 07:05 on channel 2, stored with text 7, seen in each mode.
TEST_F(LcdSeeded, Row1ShowsTheAlarmInTheLayoutOfEachMode) {
  struct Case {
    const char* name;
    bool stored;
    std::uint16_t text_index;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*keys)(Keys&);
    std::string row1;
  };
  // Row 1 is three columns for the mark, five for the time, a blank and the text. The mark shows
  // in alarm entry and is blank in the other modes that show the alarm. Without a text the blank
  // after the time stays, and an index beyond the list gives the same as no text.
  const Case cases[] = {
      {"alarm mode", true, 7, [](Keys& k) { k.Mode(kModeAlarm); }, "   07:05 Tabletten"},
      {"clock setting", true, 7, [](Keys& k) { k.Mode(kModeSetClock); }, "   07:05 Tabletten"},
      {"alarm entry", true, 7,
       [](Keys& k) {
         k.Mode(kModeAlarmEntry);
         k.Choose();
       },
       "K2 07:05 Tabletten"},
      {"alarm entry, no text", true, 0,
       [](Keys& k) {
         k.Mode(kModeAlarmEntry);
         k.Choose();
       },
       "K2 07:05 "},
      {"clock mode", true, 7, [](Keys& k) { k.Mode(kModeClock); }, "Alarm-Modus ist aus"},
      {"alarm mode, no alarm", false, 7, [](Keys& k) { k.Mode(kModeAlarm); }, kNoAlarmRow},
      {"alarm entry, the last alarm deleted", true, 7,
       [](Keys& k) {
         k.Mode(kModeAlarmEntry);
         k.Choose();
         k.Delete();
       },
       kNoAlarmRow},
      {"alarm mode, a text beyond the list", true, 25, [](Keys& k) { k.Mode(kModeAlarm); },
       "   07:05 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    dev.memory_settings.texts[7] = "Tabletten";
    if (c.stored) {
      dev.memory_settings.table[1] = SetAlarm(7, 5, 2, c.text_index);
    }
    dev.PowerOn();
    Keys k{*dev.device};
    c.keys(k);
    EXPECT_EQ(dev.Row1(), c.row1);
  }
  // The editor goes on from the hour and minute of the alarm shown.
  v.memory_settings.texts[7] = "Tabletten";
  v.memory_settings.table[1] = SetAlarm(7, 5, 2, 7);
  v.PowerOn();
  Keys k{d()};
  k.Mode(kModeAlarmEntry);
  k.Choose();
  // Choose leaves the cursor on the channel, so one step right reaches the hour and Up turns 07
  // into 08. The minute moves in steps of five, from 05 to 10.
  k.Right();
  k.Up();
  EXPECT_EQ(v.Row1(), "K2 08:05 Tabletten");
  k.Right();
  k.Up();
  EXPECT_EQ(v.Row1(), "K2 08:10 Tabletten");
}

TEST_F(LcdSeeded, LongTextsAreCutToFourteenColumns) {
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the c of "ck" is one.
  v.memory_settings.texts[1] =
      "Fr\xFChst\xFC"
      "ck mit Kaffee und Zeitung";
  // Midnight is a time like any other: minute 0 of the day must not be taken for an empty slot.
  v.memory_settings.table[1] = SetAlarm(0, 0, 1, 1);
  v.PowerOn();
  PressMode(kModeAlarm);
  // Three columns of mark, five of time, one blank and 14 of text make 23. The cut falls behind
  // "mit ", whose trailing blank counts as a column.
  EXPECT_EQ(v.Row1(),
            "   00:00 Fr\xFChst\xFC"
            "ck mit ");
  EXPECT_EQ(v.Row1().size(), 23u) << "columns count characters, not UTF-8 bytes";
}

TEST(LcdMark, ChannelFromTheFileIsCutToTwoCharacters) {
  VirtualDevice v;
  TAlarmRecord r = kInitialAlarmRecord;
  r.TimeSort = 10 * 60 + 30;
  r.Hour = 10;
  r.Minute = 30;
  // "K300" would run into the time, so the mark keeps "K3" and the time stays in its columns.
  r.Channel = 300;
  r.IsSet = 1;
  v.memory_settings.table[1] = r;
  v.PowerOn();
  v.device->SpeedButton_Uhr_ModusClick(kModeAlarmEntry);
  v.device->Button_AlarmChooseClick();
  EXPECT_EQ(v.Row1(), "K3 10:30 ");
}

// Leaving clock setting puts back the row 0 saved when it began, but with no
// alarm to show, row 1 writes row 0 anew from the clock's present parts.
TEST_F(LcdTest, Row1WithoutAlarmRewritesRow0FromTheCurrentParts) {
  v.AdvanceBy(10000);
  PressMode(kModeSetClock);
  // Takes effect on the clock at once, without Ok. 10:00:40 becomes 11:00:40 and runs on behind
  // the still row, so leaving the mode 5 s later must show 11:00:45 and not the saved 10:00:40.
  Keys{d()}.Up();  // 11:00:40
  v.AdvanceBy(5000);
  ASSERT_EQ(v.Row0(), "   11:00:40   15.12.2026") << "row 0 stands still while setting";
  PressMode(kModeAlarm);
  EXPECT_EQ(v.Row1(), kNoAlarmRow);
  EXPECT_EQ(v.Row0(), "   11:00:45   15.12.2026");
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "   11:00:46   15.12.2026");
}

// The count is the present one whatever the writer of row 0 passes, so
// writing row 1 does not wipe it; only a change of the table blanks it.
TEST_F(LcdSeeded, Row0ShowsTheAlarmCountWhateverCountIsPassed) {
  // Seven alarms from 11:00 to 17:00 give the count "07", written with two digits in the columns
  // before the time.
  for (int i = 1; i <= 7; ++i) {
    v.memory_settings.table[i] = SetAlarm(10 + i, 0, 1, i);
  }
  v.PowerOn();
  EXPECT_EQ(v.Row0(), "07 10:00:30   15.12.2026");
  PressMode(kModeClock);
  EXPECT_EQ(v.Row1(), kAlarmModeOffRow);
  EXPECT_EQ(v.Row0(), "07 10:00:30   15.12.2026");
  PressMode(kModeAlarmEntry);
  Keys{d()}.Choose();
  Keys{d()}.Delete();
  EXPECT_EQ(v.Row0(), "   10:00:30   15.12.2026") << "blanked until row 0 is written again";
  PressMode(kModeAlarm);
  // The next tick writes row 0 again, and the count returns as 06 after the one deletion.
  v.AdvanceBy(1000);
  EXPECT_EQ(v.Row0(), "06 10:00:31   15.12.2026");
}

// The clock set by the keys to 29 and 30 February: refused and named, while a
// leap year takes the 29th.
TEST(LcdClock, ImpossibleDateIsRefusedAndChangesNothing) {
  VirtualDevice v(CivilTime{2026, 2, 28, 12, 0, 0, 0});
  v.PowerOn();
  Keys k{*v.device};
  k.Mode(kModeSetClock);
  k.Right(3);
  const std::string row0 = v.Row0();
  const DeviceTimeMs before = v.device->Clock().DeviceTime();
  // The first Up tries 29.02.2026, the second 30.02.2026. Both are refused, but the editor keeps
  // the day it has reached, so the second error names the 30th while the clock still stands at the
  // 28th.
  k.Up(2);
  EXPECT_EQ(v.Row0(), row0);
  EXPECT_EQ(v.device->Clock().DeviceTime(), before);
  ASSERT_EQ(v.window.errors.size(), 2u);
  EXPECT_NE(v.window.errors[1].find("30.02.2026"), std::string::npos);
  // Two fields right of the day is the year. 30.02.2025 and 30.02.2024 are refused, which makes
  // four errors; then Down on the day gives 29.02.2024, which exists and is taken without a fifth.
  k.Right(2);
  k.Down(2);  // 30.02.2024, refused as well
  k.Left(2);
  k.Down();
  EXPECT_EQ(v.Row0(), "   12:00:00   29.02.2024");
  EXPECT_EQ(v.window.errors.size(), 4u);
}

TEST_F(LcdTest, DisplayGateClosesWhileASettingsWindowIsOpen) {
  struct Case {
    FormId form;
    bool closes_gate;
  };
  // Each window is open for one second and closed for one. Seven cases take 14 s, which turns
  // 10:00:30 into the 10:00:44 expected at the end, so that time changes with the number of cases.
  const Case cases[] = {
      {FormId::AlarmTexts, true},    {FormId::StartParams, true}, {FormId::Help, true},
      {FormId::AlarmOverview, true}, {FormId::AlarmParams, true}, {FormId::ProgramInfo, false},
      {FormId::Journal, false},
  };
  for (const Case& c : cases) {
    Show(c.form, true);
    const std::string row0 = v.Row0();
    const DeviceTimeMs before = d().Clock().DeviceTime();
    v.AdvanceBy(1000);
    if (c.closes_gate) {
      EXPECT_EQ(v.Row0(), row0) << static_cast<int>(c.form);
      // The tick advanced the clock, but the gated write did not rebuild it.
      EXPECT_EQ(d().Clock().DeviceTime(), before + kMsPerSecond);
      // Blanking the count writes to row 0 as well and must be held back by the same gate.
      d().BlankRow0Count();
      EXPECT_EQ(v.Row0(), row0);
    } else {
      EXPECT_NE(v.Row0(), row0);
    }
    Show(c.form, false);
    v.AdvanceBy(1000);
  }
  EXPECT_EQ(v.Row0(), "   10:00:44   15.12.2026") << "the clock ran on behind the gate";
}

TEST_F(LcdTest, DisplayGateIsClosedBeforeTheFirstPaint) {
  // A device of its own, since the fixture's is already switched on. With FormCreate alone row 0
  // stays empty while row 1 gets its text, so the gate holds back row 0 only.
  VirtualDevice fresh;
  fresh.device->FormCreate();  // writes both rows
  EXPECT_EQ(fresh.Row0(), "");
  EXPECT_EQ(fresh.Row1(), "  Keine Alarme          ");
}

TEST_F(LcdSeeded, ColoursFollowBacklightTextAndBackground) {
  struct Case {
    std::uint8_t text, bkg, backlight;
    Color text_color, bkg_color;
  };
  // Text and background are chosen independently, each with a lit and an unlit value: background 1
  // is 0x77B380 or 0x274F00 under any of the texts tried here.
  const Case cases[] = {
      {4, 1, 1, 0xFFFFFF, 0x77B380}, {4, 1, 0, 0xC1C1C0, 0x274F00}, {1, 2, 1, 0x00FFFF, 0xFF8080},
      {1, 2, 0, 0x00C4C0, 0xA83000}, {2, 1, 1, 0x000000, 0x77B380}, {3, 2, 0, 0x00A600, 0xA83000},
      {5, 1, 1, 0x0080EF, 0x77B380}, {5, 2, 0, 0x0080A0, 0xA83000},
  };
  for (const Case& c : cases) {
    VirtualDevice dev;
    dev.memory_settings.params.TextColor = c.text;
    dev.memory_settings.params.BkgColor = c.bkg;
    dev.memory_settings.params.BackLightOn = c.backlight;
    dev.PowerOn();
    // The casts are for the message: a uint8_t would be streamed as a character, not as a number.
    EXPECT_EQ(dev.device->Face().lcd.text_color, c.text_color) << int(c.text) << int(c.bkg);
    EXPECT_EQ(dev.device->Face().lcd.background_color, c.bkg_color) << int(c.text) << int(c.bkg);
  }
}

TEST_F(LcdSeeded, BackLightTogglesAndTwicePressedRestores) {
  v.memory_settings.params.TextColor = 4;
  v.memory_settings.params.BkgColor = 1;
  v.PowerOn();
  // A copy, not a reference, so it still holds the lit colours after the clicks have changed the
  // face.
  const LcdFace lit = d().Face().lcd;
  const Color mode_led = d().Face().mode_leds[1];
  const int repaints = v.window.repaints;
  d().Button_BackLightClick();
  EXPECT_EQ(d().Settings().Params().BackLightOn, 0);
  EXPECT_EQ(d().Face().lcd.text_color, 0xC1C1C0u);
  EXPECT_EQ(d().Face().lcd.background_color, 0x274F00u);
  EXPECT_EQ(d().Face().mode_leds[1], mode_led) << "mode LEDs do not follow the backlight";
  EXPECT_EQ(v.window.repaints, repaints + 1);
  d().Button_BackLightClick();
  EXPECT_EQ(d().Face().lcd.text_color, lit.text_color);
  EXPECT_EQ(d().Face().lcd.background_color, lit.background_color);
}

TEST_F(LcdSeeded, PaintChoosesModeLedColoursFromTheBackground) {
  struct Case {
    std::uint8_t bkg;
    Color lit, dark;
  };
  const Case cases[] = {{1, 0x00FF00, 0x1E4638}, {2, 0xFF8080, 0x640000}};
  for (const Case& c : cases) {
    VirtualDevice dev;
    dev.memory_settings.params.BkgColor = c.bkg;
    dev.PowerOn();
    // Hides the fixture's d() in this loop, so the lines below speak to the case's own device and
    // not to v, which is never switched on here.
    Device& d = *dev.device;
    // mode_leds is indexed by mode number, so alarm mode lights LED 2 and must leave 1, 3 and 4
    // dark.
    Keys{d}.Mode(kModeAlarm);
    EXPECT_EQ(d.Face().mode_leds[2], c.lit) << int(c.bkg);
    EXPECT_EQ(d.Face().mode_leds[1], c.dark) << int(c.bkg);
    d.FormPaint();
    EXPECT_EQ(d.Face().mode_leds[2], c.lit) << int(c.bkg) << ": a paint keeps the LEDs as they are";
    for (int m : {1, 3, 4}) {
      EXPECT_EQ(d.Face().mode_leds[m], c.dark) << int(c.bkg) << " LED " << m;
    }
  }
}

// Sent to the taskbar the seconds tick stops (StartOpt4 off); a paint brings
// it back, unless a settings window is open.
TEST_F(LcdSeeded, PaintHidesTheMenuAndRestoresTheSecondsTick) {
  v.memory_settings.params.StartOpt3 = 1;
  v.memory_settings.params.Stundengong = 0;
  v.PowerOn();
  d().Panel_BackgrClick();
  d().OnRestoredFromTaskbar();
  d().Panel_PopUpClick();
  Show(FormId::Help, true);
  d().FormPaint();
  EXPECT_FALSE(d().Face().menu_panel_visible);
  // Later counts are compared with this one and not with zero, so ticks played earlier do not
  // matter.
  const std::size_t ticks = v.sound.Plays("RSECTICK").size();
  v.AdvanceBy(2000);
  EXPECT_EQ(v.sound.Plays("RSECTICK").size(), ticks) << "not while the help window is open";
  Show(FormId::Help, false);
  // Program info does not count as a settings window, just as it leaves the display gate open, so
  // a paint behind it starts the tick again.
  Show(FormId::ProgramInfo, true);
  d().FormPaint();
  v.AdvanceBy(1000);
  EXPECT_EQ(v.sound.Plays("RSECTICK").size(), ticks + 1);
}

TEST_F(LcdTest, ClockModeLedBlinksEvery600ms) {
  v.AdvanceBy(5000);  // the LED test is over
  PressMode(kModeClock);
  std::vector<Color> seen;
  // Samples fall at 300, 600 and so on up to 2400 ms. A colour lasts 600 ms, so the samples agree
  // in pairs. The LED is lit at the press but already dark at the first sample.
  for (int i = 0; i < 8; ++i) {
    v.AdvanceBy(300);
    seen.push_back(d().Face().mode_leds[1]);
  }
  const Color dark = kModeLedOffColorBlue, yellow = kModeLedBlinkColor;
  EXPECT_EQ(seen, (std::vector<Color>{dark, dark, yellow, yellow, dark, dark, yellow, yellow}));
}

TEST_F(LcdTest, EditorModesBlinkCursorAndTheirLedTogether) {
  v.AdvanceBy(5000);
  // Cursor and LED share one phase, which starts lit at the press and flips every 300 ms, twice as
  // fast as the LED of clock mode. The second mode is entered from the first and must start lit
  // again.
  for (int mode : {kModeSetClock, kModeAlarmEntry}) {
    PressMode(mode);
    EXPECT_TRUE(d().Face().cursor.visible);
    EXPECT_EQ(d().Face().mode_leds[mode], kModeLedOnColorBlue);
    v.AdvanceBy(300);
    EXPECT_FALSE(d().Face().cursor.visible);
    EXPECT_EQ(d().Face().mode_leds[mode], kModeLedOffColorBlue);
    v.AdvanceBy(300);
    EXPECT_TRUE(d().Face().cursor.visible);
    EXPECT_EQ(d().Face().mode_leds[mode], kModeLedOnColorBlue);
  }
}

// The LED a mode blinks is blinking from the first blink on, whatever its
// colour at the moment; a mode that does not blink its LED shows it lit.
TEST_F(LcdTest, ModeLedsSayWhetherTheyBlink) {
  v.AdvanceBy(5000);
  PressMode(kModeClock);
  EXPECT_EQ(d().Face().ModeLedState(kModeClock), LedState::On) << "lit until the first blink";
  for (int mode : {kModeClock, kModeSetClock, kModeAlarmEntry}) {
    PressMode(mode);
    // Four steps of 300 ms take in dark and lit phases alike, even at the slower pace of clock
    // mode, and the state must not change with the colour.
    for (int i = 0; i < 4; ++i) {
      v.AdvanceBy(300);
      EXPECT_EQ(d().Face().ModeLedState(mode), LedState::Blinking) << mode << " blink " << i;
    }
  }
  PressMode(kModeAlarm);
  v.AdvanceBy(900);
  EXPECT_EQ(d().Face().ModeLedState(kModeAlarm), LedState::On);
  // Alarm entry was the last mode to blink, so its LED must have gone back to Off when the mode
  // was left.
  EXPECT_EQ(d().Face().ModeLedState(kModeAlarmEntry), LedState::Off);
}

TEST(LcdBlink, RingingAlarmWithoutAChannelLedLightsNone) {
  VirtualDevice v(CivilTime{2026, 12, 15, 10, 0, 50, 0});
  TAlarmRecord r = kInitialAlarmRecord;
  r.TimeSort = 10 * 60 + 1;
  r.Hour = 10;
  r.Minute = 1;
  r.Channel = 0;  // as a settings file may hold it
  r.IsSet = 1;
  v.memory_settings.table[1] = r;
  v.memory_settings.params.StartOpt1 = v.memory_settings.params.StartOpt2 = 1;
  v.PowerOn();
  // From 10:00:50 this leads to 10:01:01, just after the alarm's minute has begun.
  v.AdvanceBy(11000);
  ASSERT_TRUE(v.device->Alarms().AlarmRinging());
  for (int i = 0; i < 4; ++i) {
    v.AdvanceBy(300);
    // Channel LEDs are numbered from 1, so channel 0 must not light a neighbour. Sampling over
    // 1200 ms keeps a lit phase from slipping through.
    for (int k = 1; k <= kChannelCount; ++k) {
      EXPECT_FALSE(v.device->Face().ChannelLedLit(k)) << "channel 0 has no LED";
    }
  }
}

// In alarm entry the bar stands under the field that the up key then steps:
// the channel mark, the hour, the minute, the text; it does not wrap.
TEST_F(LcdTest, CursorBarStandsUnderTheAlarmFieldTheKeysStep) {
  PressMode(kModeAlarmEntry);  // a fresh entry, "K1 10:05 "
  // A step to the right or left, where the bar must stand after it, and row 1 once Up has been
  // pressed there.
  struct Stop {
    bool right;
    int left, width;  // pixels: 17 per column from 54
    std::string row1_after_up;
  };
  // Hour, minute and text begin at columns 3, 6 and 9, so their bars start at 105, 156 and 207.
  // Right on the text and Left on the channel stay put, which the repeated stops show: Up then
  // goes on to the next text or channel. Up adds 1 to the hour and 5 to the minute.
  const Stop walk[] = {
      {true, 54 + 17 * 3, 29, "K1 11:05 "},
      {true, 54 + 17 * 6, 29, "K1 11:10 "},
      {true, 54 + 17 * 9, 224,
       "K1 11:10 Fr\xFChst\xFC"
       "ck"},
      {true, 54 + 17 * 9, 224, "K1 11:10 Mittag"},
      {false, 54 + 17 * 6, 29, "K1 11:15 Mittag"},
      {false, 54 + 17 * 3, 29, "K1 12:15 Mittag"},
      {false, 54, 14, "K2 12:15 Mittag"},
      {false, 54, 14, "K3 12:15 Mittag"},
  };
  Keys k{d()};
  EXPECT_EQ(d().Face().cursor.left, 54);
  EXPECT_EQ(d().Face().cursor.top, 70 + 31) << "row 1";
  int n = 0;
  for (const Stop& s : walk) {
    // The bar is checked before Up is pressed, so a mismatch points to the move. The walk starts
    // on the channel, and the first step right leaves it for the hour.
    s.right ? k.Right() : k.Left();
    EXPECT_EQ(d().Face().cursor.left, s.left) << "stop " << n;
    EXPECT_EQ(d().Face().cursor.width, s.width) << "stop " << n;
    k.Up();
    EXPECT_EQ(v.Row1(), s.row1_after_up) << "stop " << n;
    ++n;
  }
}

}  // namespace
}  // namespace tempolaris
