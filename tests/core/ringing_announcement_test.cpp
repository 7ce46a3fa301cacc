// What the face gives a screen reader of the ringing alarm, whatever shows
// the desktop's notifications: the alarm's time and text from its start to
// its end, and each start told, also of an alarm with the same words.
#include <gtest/gtest.h>

#include <functional>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// An alarm at 10:02 with a text of its own starts at 10:02:01 and, left
// alone, ends by itself with its 24th step.
class RingingAnnouncement : public RunningDevice {
 protected:
  static constexpr std::int64_t kStart = At(10, 2, 1);
  static constexpr std::int64_t kSelfAcknowledged = kStart + 900 * 24;
  static constexpr int kTextIndex = 3;

  static void Seed(MemorySettings& settings) {
    settings.params.Stundengong = 0;
    settings.texts[kTextIndex] = "Morgenpillen";
    settings.table[1] = SetAlarm(10, 2, 2, kTextIndex);
  }
  void SetUp() override { Seed(v.memory_settings); }
  const RingingAlarmFace& ringing() { return d().Face().ringing; }
};

TEST_F(RingingAnnouncement, ToldFromTheStartWithTheTimeAndTheText) {
  StartInAlarmMode();
  RunUntil(kStart - 1);
  EXPECT_EQ(ringing().announcement, "");
  const std::uint32_t before = ringing().starts;
  RunUntil(kStart);
  EXPECT_EQ(ringing().announcement, "Alarm 10:02 Morgenpillen");
  EXPECT_EQ(ringing().starts, before + 1);
}

TEST_F(RingingAnnouncement, AnAlarmWithoutTextIsToldByItsTime) {
  v.memory_settings.table[1] = SetAlarm(10, 2, 2, 0);
  StartInAlarmMode();
  RunUntil(kStart);
  EXPECT_EQ(ringing().announcement, "Alarm 10:02");
}

TEST_F(RingingAnnouncement, GoneAtEachWayTheAlarmEnds) {
  constexpr std::int64_t kEnd = kStart + 4000;
  struct Case {
    const char* name;
    std::int64_t at;
    std::function<void(Device&, Keys)> end;
  };
  const Case cases[] = {
      {"the key", kEnd, [](Device& d, Keys) { d.BitBtn_QuittierungClick(); }},
      {"the notice's action", kEnd,
       [](Device& d, Keys) { d.OnRingingNoticeAction(RingingNoticeAction::Acknowledge); }},
      {"by itself", kSelfAcknowledged, [](Device&, Keys) {}},
      {"by itself outside alarm mode", kSelfAcknowledged,
       [](Device&, Keys k) { k.Mode(kModeSetClock); }},
      {"its record deleted", kEnd,
       [](Device&, Keys k) {
         k.Mode(kModeAlarmEntry);
         k.Choose();
         k.Delete();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    Seed(dev.memory_settings);
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    dev.AdvanceBy(kStart + 1000 - dev.scheduler.Now());
    ASSERT_EQ(dev.device->Face().ringing.announcement, "Alarm 10:02 Morgenpillen");
    c.end(*dev.device, Keys{*dev.device});
    dev.AdvanceBy(c.at - dev.scheduler.Now());
    ASSERT_FALSE(dev.device->Alarms().AlarmRinging());
    EXPECT_EQ(dev.device->Face().ringing.announcement, "");
  }
}

// Each alarm waits behind the one before and is told as it starts; the count
// of starts tells one from the next even where their words agree.
TEST_F(RingingAnnouncement, EachAlarmRingingInARowIsTold) {
  v.memory_settings.params.AnzAutoQuit = 36;
  v.memory_settings.table[2] = SetAlarm(10, 3, 1, kTextIndex);
  v.memory_settings.table[3] = SetAlarm(10, 4, 1, kTextIndex);
  v.memory_settings.texts[kTextIndex] = "Tablette";
  StartInAlarmMode();
  RunUntil(At(10, 3, 4));
  ASSERT_EQ(d().Alarms().RingingAlarm(), 1);
  const std::uint32_t first = ringing().starts;
  d().BitBtn_QuittierungClick();
  ASSERT_EQ(d().Alarms().RingingAlarm(), 2);
  EXPECT_EQ(ringing().announcement, "Alarm 10:03 Tablette");
  EXPECT_EQ(ringing().starts, first + 1);
  RunUntil(At(10, 4, 4));
  d().BitBtn_QuittierungClick();
  ASSERT_EQ(d().Alarms().RingingAlarm(), 3);
  EXPECT_EQ(ringing().announcement, "Alarm 10:04 Tablette");
  EXPECT_EQ(ringing().starts, first + 2);
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(ringing().announcement, "");
}

}  // namespace
}  // namespace tempolaris::testing
