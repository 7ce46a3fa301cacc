/*
 * Drives a FrontPanel on its own, with no device or timer around it, and reads back what it shows
 * through Face() and the row texts. Each test or table case builds a fresh panel, so nothing
 * carries over between them, while within a test the order of calls matters: a later call meets
 * the LEDs, cursor and rows the earlier ones left. LEDs are numbered from 1, and 0 stands for
 * none. Blinking and the LED test move only by calls, one step each, so the tests can count steps
 * instead of waiting.
 */
#include "core/face/front_panel.h"

#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"

namespace tempolaris::testing {
namespace {

// One channel LED is lit at a time; putting LEDs out leaves a flashing alert
// to the sequence that flashes it.
TEST(FrontPanel, ChannelLedOperationsRespectTheAlertColour) {
  FrontPanel front;
  front.BlinkAlert(4);  // a ringing alarm flashes it
  ASSERT_EQ(front.Face().channel_leds[4], kChannelLedAlertColor);
  front.ChannelLedOn(2);
  EXPECT_EQ(front.Face().channel_leds[2], kChannelLedOnColor);
  // The lit LED is exclusive: lighting 3 puts 2 out with no ChannelLedOff in between.
  front.ChannelLedOn(3);
  EXPECT_EQ(front.Face().channel_leds[2], kChannelLedOffColor);
  EXPECT_EQ(front.Face().channel_leds[3], kChannelLedOnColor);
  front.AllChannelLedsOff();
  EXPECT_EQ(front.Face().channel_leds[3], kChannelLedOffColor);
  EXPECT_EQ(front.Face().channel_leds[4], kChannelLedAlertColor) << "only lit LEDs go dark";
  // The alert colour outlives AllChannelLedsOff, so the sequence ends it by this call, which also
  // sets the blinking LED back to 0.
  front.AlertLedOff(4);
  EXPECT_EQ(front.Face().channel_leds[4], kChannelLedOffColor);
  EXPECT_EQ(front.Face().blinking_channel_led, 0);
  // Numbers outside 1 to 4 must change nothing, so all four LEDs stay dark.
  front.ChannelLedOn(9);
  front.ChannelLedOff(0);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(front.Face().channel_leds[k], kChannelLedOffColor);
  }
}

TEST(FrontPanel, ModeLedsTakeTheSchemeOfTheBackgroundAndRecolourKeepsTheLitOne) {
  // Each row starts on one background and recolours to the other, so the change is tried in both
  // directions.
  struct Case {
    std::uint8_t bkg, other_bkg;
    Color on, off, other_on, other_off;
  };
  const Case cases[] = {
      {kBkgColorGreen, 2, kModeLedOnColorGreen, kModeLedOffColorGreen, kModeLedOnColorBlue,
       kModeLedOffColorBlue},
      {2, kBkgColorGreen, kModeLedOnColorBlue, kModeLedOffColorBlue, kModeLedOnColorGreen,
       kModeLedOffColorGreen},
  };
  for (const Case& c : cases) {
    FrontPanel front;
    front.ChooseModeLedColors(c.bkg);
    front.ShowModeLed(3);
    EXPECT_EQ(front.Face().mode_leds[3], c.on);
    EXPECT_EQ(front.Face().mode_leds[1], c.off);
    EXPECT_EQ(front.Face().mode, 3);
    EXPECT_TRUE(front.Face().ModeLedLit(3));
    front.RecolourModeLeds(c.other_bkg);
    EXPECT_EQ(front.Face().mode_leds[3], c.other_on) << int(c.bkg);
    for (int m : {1, 2, 4}) {
      EXPECT_EQ(front.Face().mode_leds[m], c.other_off) << int(c.bkg) << " LED " << m;
    }
    // 0 matches no LED, so all four go dark.
    front.ShowModeLed(0);
    for (int m = 1; m <= 4; ++m) {
      EXPECT_FALSE(front.Face().ModeLedLit(m)) << int(c.bkg) << " LED " << m;
    }
    EXPECT_EQ(front.Face().mode, 3) << "no mode shown, the last one stays";
  }
}

// Each call is one step of the blink timer.
TEST(FrontPanel, BlinkingAnimatesTheLedOfTheModeAndTheCursor) {
  FrontPanel front;
  front.ShowModeLed(1);
  // The colour changes on calls 1 and 3 and call 2 holds it, so each shade lasts two steps.
  front.BlinkClockLed();
  EXPECT_EQ(front.Face().mode_leds[1], kModeLedOffColorGreen) << "lit LED flashes dark";
  front.BlinkClockLed();
  EXPECT_EQ(front.Face().mode_leds[1], kModeLedOffColorGreen) << "every other step";
  front.BlinkClockLed();
  EXPECT_EQ(front.Face().mode_leds[1], kModeLedBlinkColor);
  EXPECT_EQ(front.Face().ModeLedState(1), LedState::Blinking);

  front.ShowModeLed(2);
  EXPECT_EQ(front.Face().ModeLedState(2), LedState::On) << "lit steadily until the timer";
  front.ShowCursor(true);
  // One editor step toggles cursor and LED together: the first hides both, the second brings both
  // back, the LED in its steady colour.
  front.BlinkEditor(2);
  EXPECT_FALSE(front.Face().cursor.visible);
  EXPECT_FALSE(front.Face().ModeLedLit(2));
  front.BlinkEditor(2);
  EXPECT_TRUE(front.Face().cursor.visible);
  EXPECT_EQ(front.Face().mode_leds[2], kModeLedOnColorGreen);

  front.BlinkAlert(0);
  EXPECT_EQ(front.Face().blinking_channel_led, 0);
  EXPECT_EQ(front.Face().blinking_mode_led, 0);
}

TEST(FrontPanel, CursorBarStandsUnderItsColumnAndRow) {
  // left is 54 + 17 * column, so column 3 gives 105 and column 20 gives 394; the width does not
  // shift it. top is 70 on row 0 and 101 on row 1.
  struct Case {
    int column, width, row;
    int left, top;
  };
  const Case cases[] = {{0, kCursorWidth1, 1, 54, 101},
                        {3, kCursorWidth2, 0, 54 + 3 * 17, 70},
                        {20, kCursorWidth4, 0, 54 + 20 * 17, 70}};
  for (const Case& c : cases) {
    FrontPanel front;
    front.PlaceCursor(c.column, c.width);
    front.PlaceCursorOnRow(c.row);
    EXPECT_EQ(front.Face().cursor.left, c.left) << c.column;
    EXPECT_EQ(front.Face().cursor.width, c.width) << c.column;
    EXPECT_EQ(front.Face().cursor.top, c.top) << c.column;
  }
}

TEST(FrontPanel, Row1MessageKeepsTheTimeAndIsCountedAndRow0LosesItsCount) {
  FrontPanel front;
  front.ShowRow0("07 10:00:30   15.12.2026");
  // The two digits of the count become two spaces, so the time stays in its column.
  front.BlankRow0Count();
  EXPECT_EQ(front.Row0(), "   10:00:30   15.12.2026");
  front.ShowRow1("K2 07:05 Medikamente    ");
  // The first nine characters, "K2 07:05 ", stay and the message replaces the rest of the row.
  front.ShowRow1Message("Zeit belegt");
  EXPECT_EQ(front.Row1(), "K2 07:05 Zeit belegt");
  EXPECT_EQ(front.Face().lcd.row1_messages, 1u);
}

TEST(FrontPanel, KeysShowTheirMarksAndStates) {
  FrontPanel front;
  for (int mode : {0, 2, 4, 5}) {
    front.MarkModeKey(mode);
  }
  EXPECT_EQ(front.Face().mode_key_captions[2], "*");
  EXPECT_EQ(front.Face().mode_key_captions[4], "*");
  EXPECT_EQ(front.Face().mode_key_captions[1], "");
  EXPECT_EQ(front.Face().mode_key_captions[0], "") << "no key 0";
  front.ClearModeKeyMarks();
  EXPECT_EQ(front.Face().mode_key_captions[2], "");
  front.EnableAlarmChoiceKeys(false);
  front.EnableAlarmSetKey(true);
  EXPECT_FALSE(front.Face().alarm_choose_enabled);
  EXPECT_FALSE(front.Face().alarm_delete_enabled);
  EXPECT_TRUE(front.Face().ShortcutEnabled(ShortcutKey::AlarmSet));
}

TEST(FrontPanel, LedTestEndsOnTheModeInForce) {
  FrontPanel front;
  // Starts at 1 because the call that returns false is a step too: 32 true results and the last
  // one make 33.
  int steps = 1;
  while (front.StepLedTest(4)) {
    ++steps;
  }
  EXPECT_EQ(steps, 33);
  EXPECT_EQ(front.LedTestStep(), 33);
  EXPECT_TRUE(front.Face().ModeLedLit(4));
  for (int m = 1; m <= 3; ++m) {
    EXPECT_FALSE(front.Face().ModeLedLit(m)) << m;
  }
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FALSE(front.Face().ChannelLedLit(k)) << k;
  }
}

}  // namespace
}  // namespace tempolaris::testing
