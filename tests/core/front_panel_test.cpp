#include "core/face/front_panel.h"

#include <gtest/gtest.h>

namespace tempolaris::testing {
namespace {

// One channel LED is lit at a time; putting LEDs out leaves a flashing alert
// to the sequence that flashes it.
TEST(FrontPanel, ChannelLedOperationsRespectTheAlertColour) {
  FrontPanel front;
  front.face.channel_leds[4] = kChannelLedAlertColor;  // a ringing alarm flashes it
  front.ChannelLedOn(2);
  EXPECT_EQ(front.face.channel_leds[2], kChannelLedOnColor);
  front.ChannelLedOn(3);
  EXPECT_EQ(front.face.channel_leds[2], kChannelLedOffColor);
  EXPECT_EQ(front.face.channel_leds[3], kChannelLedOnColor);
  front.AllChannelLedsOff();
  EXPECT_EQ(front.face.channel_leds[3], kChannelLedOffColor);
  EXPECT_EQ(front.face.channel_leds[4], kChannelLedAlertColor) << "only lit LEDs go dark";
  front.ChannelLedOff(4);
  EXPECT_EQ(front.face.channel_leds[4], kChannelLedOffColor);
  front.ChannelLedOn(9);
  front.ChannelLedOff(0);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(front.face.channel_leds[k], kChannelLedOffColor);
  }
}

}  // namespace
}  // namespace tempolaris::testing
