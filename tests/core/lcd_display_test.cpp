#include <gtest/gtest.h>

#include "core/lcd_rows.h"
#include "fake/virtual_platform.h"

namespace tempolaris {
namespace {

using testing::VirtualDevice;

class LcdTest : public ::testing::Test {
 protected:
  void SetUp() override { v.PowerOn(); }
  Device& d() { return *v.device; }
  // Opens or closes a window as the menu and the window's own close do.
  void Show(FormId form, bool visible) {
    if (!visible) {
      d().OnFormClosed(form);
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
      case FormId::Count:
        break;
    }
  }
  void PressMode(int mode) { d().SpeedButton_Uhr_ModusClick(mode); }
  VirtualDevice v;
};

TEST_F(LcdTest, Row1ShowsTheAlarmInTheLayoutOfEachMode) {
  d().Alarms().AlarmTexts[7] = "Tabletten     ";
  TAlarmRecord& r = d().Alarms().AlarmTable[3];
  r = kInitialAlarmRecord;
  r.Hour = 7;
  r.Minute = 5;
  r.Channel = 2;
  r.TextIndex = 7;
  r.IsSet = 1;
  struct Case {
    std::uint8_t modus;
    int index;
    std::uint16_t text_index;
    std::string row1;
  };
  const Case cases[] = {
      {2, 3, 7, "   07:05 Tabletten     "},   {3, 3, 7, "   07:05 Tabletten     "},
      {4, 3, 7, "K2 07:05 Tabletten     "},   {4, 3, 0, "K2 07:05 "},
      {1, 3, 7, "Alarm-Modus ist aus"},       {2, 0, 7, "  Keine Alarme          "},
      {4, -1, 7, "  Keine Alarme          "}, {2, 3, 25, "   07:05 "},
  };
  for (const Case& c : cases) {
    PressMode(c.modus);
    r.TextIndex = c.text_index;
    d().WriteRow1(c.index);
    EXPECT_EQ(v.Row1(), c.row1) << int(c.modus) << "/" << c.index;
  }
  EXPECT_EQ(d().Editors().EditHour, 7);
  EXPECT_EQ(d().Editors().EditMinute, 5);
}

TEST_F(LcdTest, LongTextsAreCutToFourteenColumns) {
  d().Alarms().AlarmTexts[1] =
      "Fr\xFChst\xFC"
      "ck mit Kaffee und Zeitung";
  d().Alarms().AlarmTable[1] = kInitialAlarmRecord;
  d().Alarms().AlarmTable[1].TextIndex = 1;
  PressMode(kModeAlarm);
  d().WriteRow1(1);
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
  r.Channel = 300;
  r.IsSet = 1;
  v.memory_settings.table[1] = r;
  v.PowerOn();
  v.device->SpeedButton_Uhr_ModusClick(kModeAlarmEntry);
  v.device->Button_AlarmChooseClick();
  EXPECT_EQ(v.Row1(), "K3 10:30 ");
}

TEST_F(LcdTest, Row1WithoutAlarmRewritesRow0FromTheCurrentParts) {
  d().Clock().CurYear = 2027;
  d().Clock().CurMonth = 3;
  d().Clock().CurDay = 4;
  d().Clock().CurHour = 5;
  d().Clock().CurMin = 6;
  d().Clock().CurSec = 7;
  d().WriteRow1(0);
  EXPECT_EQ(v.Row0(), "   05:06:07   04.03.2027");
  EXPECT_EQ(DecodeCivilTime(d().Clock().DeviceTime), (CivilTime{2027, 3, 4, 5, 6, 7, 0}));
}

TEST_F(LcdTest, Row0ShowsTheAlarmCountWhateverCountIsPassed) {
  d().Alarms().AlarmCount = 7;
  d().WriteRow0(0, 2026, 12, 15, 9, 8, 7);
  EXPECT_EQ(v.Row0(), "07 09:08:07   15.12.2026");
  d().BlankRow0Count();
  EXPECT_EQ(v.Row0(), "   09:08:07   15.12.2026");
  d().Alarms().AlarmCount = 0;
  d().WriteRow0(5, 2026, 12, 15, 9, 8, 8);
  EXPECT_EQ(v.Row0(), "   09:08:08   15.12.2026");
}

TEST_F(LcdTest, ImpossibleDateIsRefusedAndChangesNothing) {
  const std::string row0 = v.Row0();
  const DeviceTimeMs before = d().Clock().DeviceTime;
  EXPECT_FALSE(d().WriteRow0(0, 2026, 2, 30, 12, 0, 0));
  EXPECT_FALSE(d().WriteRow0(0, 2026, 4, 31, 12, 0, 0));
  EXPECT_FALSE(d().WriteRow0(0, 2026, 1, 1, 24, 0, 0));
  EXPECT_EQ(v.Row0(), row0);
  EXPECT_EQ(d().Clock().DeviceTime, before);
  ASSERT_EQ(v.window.errors.size(), 3u);
  EXPECT_NE(v.window.errors[0].find("30.02.2026"), std::string::npos);
  EXPECT_TRUE(d().WriteRow0(0, 2024, 2, 29, 12, 0, 0));
}

TEST_F(LcdTest, DisplayGateClosesWhileASettingsWindowIsOpen) {
  struct Case {
    FormId form;
    bool closes_gate;
  };
  const Case cases[] = {
      {FormId::AlarmTexts, true},    {FormId::StartParams, true}, {FormId::Help, true},
      {FormId::AlarmOverview, true}, {FormId::AlarmParams, true}, {FormId::ProgramInfo, false},
  };
  for (const Case& c : cases) {
    Show(c.form, true);
    const std::string row0 = v.Row0();
    const DeviceTimeMs before = d().Clock().DeviceTime;
    v.AdvanceBy(1000);
    if (c.closes_gate) {
      EXPECT_EQ(v.Row0(), row0) << static_cast<int>(c.form);
      // The tick advanced the clock, but the gated write did not rebuild it.
      EXPECT_EQ(d().Clock().DeviceTime, before + kMsPerSecond);
      d().BlankRow0Count();
      EXPECT_EQ(v.Row0(), row0);
    } else {
      EXPECT_NE(v.Row0(), row0);
    }
    Show(c.form, false);
    v.AdvanceBy(1000);
  }
  EXPECT_EQ(v.Row0(), "   10:00:42   15.12.2026") << "the clock ran on behind the gate";
}

TEST_F(LcdTest, DisplayGateIsClosedBeforeTheFirstPaint) {
  VirtualDevice fresh;
  fresh.device->FormCreate();
  fresh.device->WriteRow0(0, 2026, 1, 2, 3, 4, 5);
  EXPECT_EQ(fresh.Row0(), "");
  EXPECT_EQ(fresh.Row1(), "  Keine Alarme          ");
}

TEST_F(LcdTest, ColoursFollowBacklightTextAndBackground) {
  struct Case {
    std::uint8_t text, bkg, backlight;
    Color text_color, bkg_color;
  };
  const Case cases[] = {
      {4, 1, 1, 0xFFFFFF, 0x77B380}, {4, 1, 0, 0xC1C1C0, 0x274F00}, {1, 2, 1, 0x00FFFF, 0xFF8080},
      {1, 2, 0, 0x00C4C0, 0xA83000}, {2, 1, 1, 0x000000, 0x77B380}, {3, 2, 0, 0x00A600, 0xA83000},
      {5, 1, 1, 0x0080EF, 0x77B380}, {5, 2, 0, 0x0080A0, 0xA83000},
  };
  for (const Case& c : cases) {
    d().Settings().Params.TextColor = c.text;
    d().Settings().Params.BkgColor = c.bkg;
    d().Settings().Params.BackLightOn = c.backlight;
    d().ApplyLcdColors();
    EXPECT_EQ(d().Face().lcd.text_color, c.text_color) << int(c.text) << int(c.bkg);
    EXPECT_EQ(d().Face().lcd.background_color, c.bkg_color) << int(c.text) << int(c.bkg);
  }
}

TEST_F(LcdTest, BackLightTogglesAndTwicePressedRestores) {
  d().Settings().Params.TextColor = 4;
  d().Settings().Params.BkgColor = 1;
  d().FormPaint();
  const LcdFace lit = d().Face().lcd;
  const Color mode_led = d().Face().mode_leds[1];
  d().Button_BackLightClick();
  EXPECT_EQ(d().Settings().Params.BackLightOn, 0);
  EXPECT_EQ(d().Face().lcd.text_color, 0xC1C1C0u);
  EXPECT_EQ(d().Face().lcd.background_color, 0x274F00u);
  EXPECT_EQ(d().Face().mode_leds[1], mode_led) << "mode LEDs do not follow the backlight";
  EXPECT_EQ(v.window.repaints, 1);
  d().Button_BackLightClick();
  EXPECT_EQ(d().Face().lcd.text_color, lit.text_color);
  EXPECT_EQ(d().Face().lcd.background_color, lit.background_color);
}

TEST_F(LcdTest, PaintChoosesModeLedColoursFromTheBackground) {
  d().Settings().Params.BkgColor = 1;
  d().FormPaint();
  d().ShowModeLed(2);
  EXPECT_EQ(d().Face().mode_leds[2], 0x00FF00u);
  EXPECT_EQ(d().Face().mode_leds[1], 0x1E4638u);
  d().Settings().Params.BkgColor = 2;
  d().FormPaint();
  EXPECT_EQ(d().Face().mode_leds[2], 0x00FF00u) << "LEDs keep their colour until set again";
  d().ShowModeLed(2);
  EXPECT_EQ(d().Face().mode_leds[2], 0xFF8080u);
  EXPECT_EQ(d().Face().mode_leds[1], 0x640000u);
  d().ShowModeLed(0);
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(d().Face().mode_leds[m], 0x640000u);
  }
}

TEST_F(LcdTest, PaintHidesTheMenuAndRestoresTheSecondsTick) {
  d().Panel_PopUpClick();
  d().Sounds().SecondTickSaved = true;
  d().Sounds().SecondTickOn = false;
  Show(FormId::Help, true);
  d().FormPaint();
  EXPECT_FALSE(d().Face().menu_panel_visible);
  EXPECT_FALSE(d().Sounds().SecondTickOn) << "not while the help window is open";
  Show(FormId::Help, false);
  Show(FormId::ProgramInfo, true);
  d().FormPaint();
  EXPECT_TRUE(d().Sounds().SecondTickOn);
}

TEST_F(LcdTest, ClockModeLedBlinksEvery600ms) {
  v.AdvanceBy(5000);  // the LED test is over
  PressMode(kModeClock);
  std::vector<Color> seen;
  for (int i = 0; i < 8; ++i) {
    v.AdvanceBy(300);
    seen.push_back(d().Face().mode_leds[1]);
  }
  const Color dark = kModeLedOffColorBlue, yellow = kModeLedBlinkColor;
  EXPECT_EQ(seen, (std::vector<Color>{dark, dark, yellow, yellow, dark, dark, yellow, yellow}));
}

TEST_F(LcdTest, EditorModesBlinkCursorAndTheirLedTogether) {
  v.AdvanceBy(5000);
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
  v.AdvanceBy(11000);
  ASSERT_TRUE(v.device->Alarms().AlarmRinging);
  for (int i = 0; i < 4; ++i) {
    v.AdvanceBy(300);
    for (int k = 1; k <= kChannelCount; ++k) {
      EXPECT_FALSE(v.device->Face().ChannelLedLit(k)) << "channel 0 has no LED";
    }
  }
}

TEST_F(LcdTest, PlaceCursorCountsColumnsOf17Pixels) {
  d().PlaceCursor(0, kCursorWidth2);
  EXPECT_EQ(d().Face().cursor.left, 54);
  EXPECT_EQ(d().Face().cursor.width, 29);
  d().PlaceCursor(20, kCursorWidth4);
  EXPECT_EQ(d().Face().cursor.left, 54 + 17 * 20);
}

}  // namespace
}  // namespace tempolaris
