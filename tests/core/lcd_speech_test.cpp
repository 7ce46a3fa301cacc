// What a screen reader is told of the LCD: both rows when it asks, each
// change once as it happens, and never the running clock.
#include "core/face/lcd_speech.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr int kMorgenpillen = 1;
constexpr int kMittag = 2;

// A device started in alarm mode at 10:00:30 with alarms at 12:00 and 13:30, followed
// as the window follows it: after every key and every tick.
class LcdSpeechTest : public RunningDevice {
 protected:
  void SetUp() override {
    v.memory_settings.params.Stundengong = 0;
    v.memory_settings.texts[kMorgenpillen] = "Morgenpillen";
    v.memory_settings.texts[kMittag] = "Mittag";
    v.memory_settings.table[1] = SetAlarm(12, 0, 1, kMittag);
    v.memory_settings.table[2] = SetAlarm(13, 30, 2, kMorgenpillen);
    StartInAlarmMode();
    RunUntil(At(10, 0, 40));
    Follow();
  }
  // What is told of the change since the last call.
  std::string Follow() { return speech.Follow(d().Face()); }
  // What each key told, in order.
  template <typename... Steps>
  std::vector<std::string> Told(Steps... steps) {
    std::vector<std::string> told;
    ((steps(), told.push_back(Follow())), ...);
    return told;
  }
  // The ticks of seconds, followed each as the window renders it.
  std::vector<std::string> ToldWhileRunning(std::int64_t ms) {
    std::vector<std::string> told;
    for (std::int64_t t = 0; t < ms; t += 250) {
      v.AdvanceBy(250);
      if (std::string said = Follow(); !said.empty()) {
        told.push_back(said);
      }
    }
    return told;
  }
  auto Press(void (Keys::*key)(int), int times = 1) {
    return [this, key, times] { (keys().*key)(times); };
  }
  auto Mode(int mode) {
    return [this, mode] { keys().Mode(mode); };
  }

  LcdSpeech speech;
};

TEST_F(LcdSpeechTest, TheReadingHasBothRowsAsShownWithBlanksRunTogether) {
  EXPECT_EQ(LcdReading(d().Face()), "02 10:00:40 15.12.2026, 12:00 Mittag");
  RunUntil(At(10, 0, 47));
  EXPECT_EQ(LcdReading(d().Face()), "02 10:00:47 15.12.2026, 12:00 Mittag");
}

TEST_F(LcdSpeechTest, TheFirstLookTellsNothing) {
  LcdSpeech fresh;
  EXPECT_EQ(fresh.Follow(d().Face()), "");
}

TEST_F(LcdSpeechTest, TheRunningClockIsNeverTold) {
  EXPECT_THAT(ToldWhileRunning(70'000), IsEmpty()) << "in alarm mode, over a minute";
  Told(Mode(kModeClock));
  EXPECT_THAT(ToldWhileRunning(70'000), IsEmpty()) << "in clock mode, over a minute";
}

TEST_F(LcdSpeechTest, EachModeEnteredIsToldWithWhatItShows) {
  EXPECT_THAT(Told(Mode(kModeClock), Mode(kModeAlarm), Mode(kModeAlarmEntry)),
              ElementsAre("Uhrenbetrieb. Alarm-Modus ist aus", "Alarmbetrieb. 12:00 Mittag",
                          "Alarmeingabe. K1 10:05. Kanal 1"));
  const std::vector<std::string> set_clock = Told(Mode(kModeSetClock));
  EXPECT_THAT(set_clock[0], StartsWith("Uhr stellen. 02 10:00:"));
  EXPECT_THAT(set_clock[0], ::testing::EndsWith(" 15.12.2026. Stunde 10"));
}

TEST_F(LcdSpeechTest, EachEditOfAnAlarmTellsTheFieldAndItsValue) {
  Told(Mode(kModeAlarmEntry));
  EXPECT_THAT(Told(Press(&Keys::Right), Press(&Keys::Up), Press(&Keys::Right), Press(&Keys::Up),
                   Press(&Keys::Right), Press(&Keys::Up), Press(&Keys::Left, 3), Press(&Keys::Up)),
              ElementsAre("Stunde 10", "Stunde 11", "Minute 05", "Minute 10", "Alarmtext leer",
                          "Alarmtext Morgenpillen", "Kanal 1", "Kanal 2"));
}

TEST_F(LcdSpeechTest, EachEditOfTheClockTellsTheFieldAndItsValue) {
  Told(Mode(kModeSetClock));
  EXPECT_THAT(Told(Press(&Keys::Up), Press(&Keys::Right), Press(&Keys::Down),
                   Press(&Keys::Right, 2), Press(&Keys::Up), Press(&Keys::Right, 2)),
              ElementsAre("Stunde 11", "Minute 00", "Minute 59", "Tag 15", "Tag 16", "Jahr 2026"));
}

TEST_F(LcdSpeechTest, TheClockSetIsFollowedByTheModeItReturnsTo) {
  Told(Mode(kModeSetClock), Press(&Keys::Up));
  EXPECT_THAT(Told([this] { keys().Ok(); }), ElementsAre("Alarmbetrieb. 12:00 Mittag"));
}

// A message stands in row 1 in place of the text; "Zeit belegt" for the
// second "OK" waits, during which the window renders it.
TEST_F(LcdSpeechTest, TheMessagesOfRowOneAreToldAsTheyShow) {
  Told(Mode(kModeAlarmEntry), Press(&Keys::Right));
  EXPECT_THAT(Told([this] { keys().Ok(); }), ElementsAre("K1 10:05 Alarmart fehlt"))
      << "no text chosen";

  // 12:05 Mittag, then 12:00, the time of the first alarm.
  Told(Press(&Keys::Up, 2), Press(&Keys::Right, 2), Press(&Keys::Up, 2), Press(&Keys::Left),
       Press(&Keys::Down));
  std::string during_the_wait;
  v.At(v.scheduler.Now() + 500, [&] { during_the_wait = Follow(); });
  keys().Ok();
  EXPECT_EQ(during_the_wait, "K1 12:00 Zeit belegt");
}

TEST_F(LcdSpeechTest, AnotherAlarmChosenIsToldAsItsRow) {
  Told(Mode(kModeAlarmEntry));
  EXPECT_THAT(Told([this] { keys().Choose(); }, [this] { keys().Choose(); }),
              ElementsAre("K1 12:00 Mittag", "K2 13:30 Morgenpillen"));
}

TEST_F(LcdSpeechTest, TheAcknowledgementOfARingingAlarmIsTold) {
  RunUntil(At(12, 0, 1) + 500);
  EXPECT_EQ(Follow(), "") << "its start has a notice of its own";
  EXPECT_THAT(Told([this] { d().BitBtn_QuittierungClick(); }),
              ElementsAre(StartsWith("Alarm quittiert")));
}

}  // namespace
}  // namespace tempolaris::testing
