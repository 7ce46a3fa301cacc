// The notice of a ringing alarm, and the window's call for attention: posted
// as it starts, taken away however it ends, shared by alarms that ring in a row, and acknowledging
// from the desktop as the key does.
#include <gtest/gtest.h>

#include <functional>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// An alarm at 10:02 with a text of its own starts at 10:02:01 and, left
// alone, ends by itself with its 24th step.
class RingingNotice : public RunningDevice {
 protected:
  static constexpr std::int64_t kStart = At(10, 2, 1);
  // 24 steps of 900 ms are 21.6 s, so the alarm ends at 10:02:22.6.
  static constexpr std::int64_t kSelfAcknowledged = kStart + 900 * 24;
  static constexpr int kTextIndex = 3;

  // Static, so that it can also fill the settings of the devices a test builds for itself.
  static void Seed(MemorySettings& settings) {
    settings.params.Stundengong = 0;
    settings.texts[kTextIndex] = "Morgenpillen";
    settings.table[1] = SetAlarm(10, 2, 2, kTextIndex);
    // A later alarm without a text, so that one is still to come after the first has ended.
    settings.table[2] = SetAlarm(10, 30, 1);
  }
  void SetUp() override { Seed(v.memory_settings); }
  const RecordingNotifications& notices() const { return v.notifications; }
};

// The millisecond before the start has no notice yet, and the start itself has exactly one. The
// time goes into the summary and the alarm's text into the body.
TEST_F(RingingNotice, PostedAtTheStartWithTheTimeAndTheText) {
  StartInAlarmMode();
  RunUntil(kStart - 1);
  EXPECT_TRUE(notices().ringing.empty());
  RunUntil(kStart);
  ASSERT_EQ(notices().ringing.size(), 1u);
  EXPECT_EQ(notices().ringing[0].at_ms, kStart);
  EXPECT_EQ(notices().ringing[0].summary, "Alarm 10:02");
  EXPECT_EQ(notices().ringing[0].body, "Morgenpillen");
  EXPECT_TRUE(v.window.attention) << "for a desktop that keeps the window back";
  EXPECT_TRUE(notices().shown.empty()) << "a ringing alarm is no message to dismiss";
}

// Each case gets a device of its own and acts one second into the ringing. The clock then runs on
// to the case's time, so that a second withdrawal or a notice posted again would show in the
// counts.
TEST_F(RingingNotice, WithdrawnOnceAtEachWayTheAlarmEnds) {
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
         // Alarm entry opens with a fresh record; the first stored one, which is ringing, has to
         // be chosen before it can be deleted.
         k.Choose();
         k.Delete();
       }},
      {"a termination signal", kEnd, [](Device& d, Keys) { d.OnTerminationRequested(); }},
      {"\"Ja\"", kEnd,
       [](Device& d, Keys) {
         d.Panel_ExitClick();
         d.Button_Application_EndClick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualDevice dev;
    Seed(dev.memory_settings);
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    dev.AdvanceBy(kStart + 1000 - dev.scheduler.Now());
    ASSERT_TRUE(dev.notifications.ringing_up);
    c.end(*dev.device, Keys{*dev.device});
    dev.AdvanceBy(c.at - dev.scheduler.Now());
    // The last two cases end the program rather than the alarm, so a requested exit counts as an
    // end as well.
    EXPECT_TRUE(!dev.device->Alarms().AlarmRinging() || dev.device->ExitRequested());
    EXPECT_FALSE(dev.notifications.ringing_up);
    EXPECT_FALSE(dev.window.attention);
    EXPECT_EQ(dev.notifications.withdrawn_at.size(), 1u);
    EXPECT_EQ(dev.notifications.ringing.size(), 1u);
  }
}

TEST_F(RingingNotice, AlarmsRingingInARowShareOneNotice) {
  // With the setting left alone the first alarm would end by itself at 10:02:22.6. It has to ring
  // beyond 10:03:04 here, so that the second one falls due behind it.
  v.memory_settings.params.AnzAutoQuit = 36;
  v.memory_settings.table[2] = SetAlarm(10, 3, 1);
  StartInAlarmMode();
  RunUntil(At(10, 3, 4));
  ASSERT_EQ(d().Alarms().RingingAlarm(), 1);
  d().BitBtn_QuittierungClick();
  ASSERT_EQ(d().Alarms().RingingAlarm(), 2);
  // Acknowledging the first alarm starts the second in the same call, and its notice is posted
  // without a withdrawal in between. The single withdrawal comes with the last alarm, still at
  // 10:03:04, as no time has passed.
  ASSERT_EQ(notices().ringing.size(), 2u);
  EXPECT_EQ(notices().ringing[1].summary, "Alarm 10:03");
  EXPECT_TRUE(notices().withdrawn_at.empty()) << "the next alarm replaces the notice";
  EXPECT_TRUE(notices().ringing_up);
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(notices().withdrawn_at, (std::vector<std::int64_t>{At(10, 3, 4)}));
}

TEST_F(RingingNotice, ItsAcknowledgementIsTheKeys) {
  StartInAlarmMode();
  RunUntil(kStart - 5000);
  // Sends the device to the taskbar 5 s before the alarm, which then fetches it. That state is
  // what lets the acknowledgement send it back again.
  d().Panel_BackgrClick();
  RunUntil(kStart + 4000);
  ASSERT_EQ(d().Shell().Taskbar(), TaskbarState::FetchedByAlarm);
  // Read before the acknowledgement, so that the count at the end shows one write for the first
  // action and none for the second.
  const std::size_t writes = AlarmTableWrites();
  d().OnRingingNoticeAction(RingingNoticeAction::Acknowledge);
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(v.sound.events.back(), (SoundEvent{kStart + 4000, "stop"}));
  EXPECT_EQ(d().Alarms().AlarmTable()[1].HandAckCount, 1);
  EXPECT_EQ(v.memory_settings.table[1].HandAckCount, 1) << "saved";
  EXPECT_EQ(d().Alarms().NextAlarm(), 2);
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar)
      << "back to the taskbar it was fetched from";

  // A click on a notice whose alarm has ended acknowledges nothing more.
  d().OnRingingNoticeAction(RingingNoticeAction::Acknowledge);
  EXPECT_EQ(d().Alarms().AlarmTable()[1].HandAckCount, 1);
  EXPECT_EQ(AlarmTableWrites(), writes + 1);
}

TEST_F(RingingNotice, ItsDefaultActionBringsTheDeviceForward) {
  StartInAlarmMode();
  RunUntil(kStart + 1000);
  // Read while the alarm is already ringing, so that nothing its start did to the window is
  // counted as the action's doing.
  const int restored = v.window.restored;
  d().OnRingingNoticeAction(RingingNoticeAction::ShowDevice);
  EXPECT_EQ(v.window.restored, restored + 1);
  EXPECT_TRUE(d().Alarms().AlarmRinging()) << "showing is no acknowledgement";
}

}  // namespace
}  // namespace tempolaris::testing
