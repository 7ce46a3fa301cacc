#include <gtest/gtest.h>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// An alarm at 10:02 on channel 2 starts at 10:02:01; its steps come every
// 900 ms from 0.9 s after the start, a tone on every second step.
class AlarmOutput : public RunningDevice {
 protected:
  // Times count in milliseconds from the start of the virtual clock, so they can be handed to
  // RunUntil as they are.
  static constexpr std::int64_t kStart = At(10, 2, 1);
  // Step(0) is 10:02:01.9. Tones fall on odd steps: Step(1) at 10:02:02.8 is the first, Step(23)
  // at 10:02:22.6 the twelfth.
  static constexpr std::int64_t Step(int k) { return kStart + 900 * (k + 1); }

  // Audio_K2 = 6 is what makes channel 2 sound RSOUND6, the name the tests look for. Slot 2 holds
  // a later alarm on another channel, so that a next alarm exists once the first has ended.
  void SetUp() override {
    v.memory_settings.params.Stundengong = 0;
    v.memory_settings.params.Audio_K2 = 6;
    v.memory_settings.table[1] = SetAlarm(10, 2, 2, 3);
    v.memory_settings.table[2] = SetAlarm(10, 30, 1);
  }
};

// By itself the sequence ends after AnzAutoQuit tones and lets the last one
// play out, holding the seconds tick for 6 s; the key stops the tone at once
// and the tick goes on at the next second. Each is counted as what it was.
TEST_F(AlarmOutput, SequenceEndsByItselfOrByTheKey) {
  struct Case {
    const char* how;
    bool by_key;
    std::int64_t end;
    std::size_t tones;
    SoundEvent last_heard;
    std::uint16_t auto_count, hand_count;
    std::int64_t next_tick;
    bool refresh_due;  // the next alarm is chosen again shortly
  };
  // By itself: the last tone at 10:02:22.6 plus the 6 s hold gives 10:02:28.6, so the next full
  // second is 10:02:29. By the key: 500 ms after Step(9) is 10:02:10.5, after the tones of steps
  // 1, 3, 5, 7 and 9, and the tick is back at 10:02:11.
  const Case cases[] = {
      {"by itself", false, Step(23), 12, {Step(23), "RSOUND6"}, 1, 0, At(10, 2, 29), true},
      {"by the key", true, Step(9) + 500, 5, {Step(9) + 500, "stop"}, 0, 1, At(10, 2, 11), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case gets a device of its own, so counters, writes and sounds start from nothing. The
    // fixture's own device serves here only as the source of the settings.
    VirtualDevice dev;
    dev.memory_settings.params = v.memory_settings.params;
    dev.memory_settings.table = v.memory_settings.table;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    // StartOpt3 is set in the tests that look at RSECTICK, here and in the two about a click on a
    // channel LED.
    dev.memory_settings.params.StartOpt3 = 1;
    dev.PowerOn();
    const Device& d = *dev.device;
    dev.AdvanceBy(kStart - 1);
    EXPECT_FALSE(d.Alarms().AlarmRinging());
    dev.AdvanceBy(1);
    ASSERT_TRUE(d.Alarms().AlarmRinging());
    EXPECT_EQ(d.Alarms().RingingAlarm(), 1);
    EXPECT_TRUE(d.Alarms().AlarmTable()[1].Triggered);
    EXPECT_EQ(dev.window.brought_to_front, 1);
    EXPECT_EQ(dev.Row1(), "   10:02 Kaffee");

    // Stops one millisecond short of the end, so that the next step proves the exact instant and
    // not just that the ringing ended some time before.
    dev.AdvanceBy(c.end - 1 - dev.scheduler.Now());
    EXPECT_TRUE(d.Alarms().AlarmRinging());
    dev.AdvanceBy(1);
    if (c.by_key) {
      dev.device->BitBtn_QuittierungClick();
    }
    std::vector<std::int64_t> expected;
    // Walks the odd steps: for five tones k runs 1, 3, 5, 7, 9 and stops before 10.
    for (int k = 1; k < 2 * static_cast<int>(c.tones); k += 2) {
      expected.push_back(Step(k));
    }
    std::vector<std::int64_t> tones;
    for (const SoundEvent& e : dev.sound.Plays("RSOUND6")) {
      tones.push_back(e.at_ms);
    }
    EXPECT_EQ(tones, expected) << "one tone every 1.8 s";
    EXPECT_EQ(dev.sound.kinds.at("RSOUND6"), SoundKind::Occasional)
        << "an acknowledgement must reach the next tone until its instant";
    // When the sequence ends by itself the last event is the tone, with no "stop" after it that
    // would cut it off. The key must leave a "stop" at its own instant.
    EXPECT_EQ(dev.sound.events.back(), c.last_heard);
    EXPECT_FALSE(d.Alarms().AlarmRinging());
    EXPECT_FALSE(d.Alarms().AlarmTable()[1].Triggered);
    const TAlarmRecord& saved = dev.memory_settings.table[1];
    EXPECT_EQ(saved.AutoAckCount, c.auto_count) << "saved at once";
    EXPECT_EQ(saved.HandAckCount, c.hand_count) << "saved at once";
    EXPECT_EQ(d.Face().channel_leds[2], kChannelLedOffColor);
    // A timer left armed here would go on stepping or blinking for an alarm that no longer rings.
    EXPECT_FALSE(dev.scheduler.Armed(TimerId::AlarmInterval));
    EXPECT_FALSE(dev.scheduler.Armed(TimerId::Cursorblinker));
    // Row 1 names the 10:30 alarm in both cases, but only the sequence that ended by itself leaves
    // this timer armed.
    EXPECT_EQ(dev.scheduler.Armed(TimerId::AnzeigeAktualisieren), c.refresh_due);
    EXPECT_EQ(dev.Row1(), "   10:30 ") << "the next alarm";
    const std::size_t writes = static_cast<std::size_t>(std::count(
        dev.memory_settings.writes.begin(), dev.memory_settings.writes.end(), "Alarm-Parameter"));
    EXPECT_EQ(writes, 2u) << "saved as rung at its start, and at its end";

    dev.AdvanceBy(At(10, 2, 30) - dev.scheduler.Now());
    EXPECT_EQ(dev.sound.Plays("RSOUND6").size(), c.tones) << "no tone after the end";
    std::vector<std::int64_t> ticks;
    for (const SoundEvent& e : dev.sound.Plays("RSECTICK")) {
      // Ticks from before the alarm are recorded as well, so only those after the end are
      // compared.
      if (e.at_ms > c.end) {
        ticks.push_back(e.at_ms);
      }
    }
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), c.next_tick) << "the first seconds tick after the end";
  }
}

// Each tone is handed to the player one step before its own; the key
// withdraws the one still to come, and a tone is never sounded twice.
TEST_F(AlarmOutput, TheKeyWithdrawsTheToneHandedAhead) {
  StartInAlarmMode();
  RunUntil(Step(0));
  // At Step(0), a step without a tone, the player already holds the tone of Step(1).
  EXPECT_EQ(v.sound.HandedAhead(), (std::vector<SoundEvent>{{Step(1), "RSOUND6"}}));
  RunUntil(Step(2));
  EXPECT_EQ(v.sound.HandedAhead(), (std::vector<SoundEvent>{{Step(3), "RSOUND6"}}));
  // The latest moment at which the key can still win: the tone of Step(3) was handed over at
  // Step(2) and is due in one millisecond.
  RunUntil(Step(3) - 1);
  d().BitBtn_QuittierungClick();
  EXPECT_TRUE(v.sound.HandedAhead().empty());
  // Five seconds take in the instants of steps 3, 5 and 7, so a tone that was not withdrawn, or a
  // sequence still running, would show in the list.
  v.AdvanceBy(5000);
  EXPECT_EQ(PlayTimes("RSOUND6"), (std::vector<std::int64_t>{Step(1)}));
}

TEST_F(AlarmOutput, AToneWhoseHandlerRanLateKeepsItsInstant) {
  StartInAlarmMode();
  // Step(0) has passed, so the tone of Step(1) is already with the player when the loop blocks.
  RunUntil(Step(1) - 100);
  // The stall reaches from 100 ms before the step to 200 ms after it. The tone must carry the time
  // of the step, not that of the late handler.
  v.scheduler.Stall(300);  // the event loop was blocked over the tone's step
  v.AdvanceBy(1);
  EXPECT_EQ(v.sound.events.back(), (SoundEvent{Step(1), "RSOUND6"}));
}

TEST_F(AlarmOutput, RingingChannelLedFlashesEvery300ms) {
  StartInAlarmMode();
  RunUntil(kStart + 300);
  const Color first = d().Face().channel_leds[2];
  RunUntil(kStart + 600);
  const Color second = d().Face().channel_leds[2];
  // The two looks are one blink apart, so they must show the two colours once each. Which comes
  // first is left open, so the test does not depend on the phase.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == kChannelLedAlertColor || second == kChannelLedAlertColor);
  EXPECT_TRUE(first == kChannelLedOffColor || second == kChannelLedOffColor);
}

// A screen reader hears "blinkt" once, not each flash; the key ends it.
TEST_F(AlarmOutput, RingingChannelLedIsBlinkingUntilAcknowledged) {
  StartInAlarmMode();
  // Four blinks cover both colours twice, so the state is also checked while the LED happens to be
  // dark.
  for (int i = 1; i <= 4; ++i) {
    RunUntil(kStart + 300 * i);
    EXPECT_EQ(d().Face().ChannelLedState(2), LedState::Blinking) << "after blink " << i;
    EXPECT_EQ(d().Face().ChannelLedState(1), LedState::Off);
  }
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Face().ChannelLedState(2), LedState::Off);
  // Runs on well past the next blinks, to show that none of them brings the state back.
  RunUntil(kStart + 3000);
  EXPECT_EQ(d().Face().ChannelLedState(2), LedState::Off);
}

TEST_F(AlarmOutput, KeyOutsideAlarmModeDoesNothing) {
  StartInAlarmMode();
  RunUntil(kStart + 2000);
  keys().Mode(kModeClock);
  const std::size_t writes = AlarmTableWrites();
  // In clock mode the key is ignored altogether: the alarm rings on, and no count is written.
  d().BitBtn_QuittierungClick();
  EXPECT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(AlarmTableWrites(), writes);
}

TEST_F(AlarmOutput, KeyWithNothingRingingChoosesTheNextAlarmAndSaves) {
  StartInAlarmMode();
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Alarms().NextAlarm(), 1);
  // The key stores the table even though no alarm rang and no count changed.
  EXPECT_EQ(AlarmTableWrites(), 1u);
  EXPECT_EQ(d().Alarms().AlarmCount(), 2) << "the acknowledgement leaves the count alone";
}

TEST_F(AlarmOutput, EachChannelSoundsItsOwnSound) {
  struct Case {
    int channel;
    std::string sound;
  };
  const Case cases[] = {{1, "RSOUND5"},
                        {2, "RSOUND6"},
                        {3, "RSOUND7"},
                        {4, "RSOUND8"},
                        {0, "RSOUND8"} /* any other channel takes channel 4's sound */};
  for (const Case& c : cases) {
    // Starts at 10:01:59, so the alarm begins after 2 s and its first tone comes at 3.8 s, within
    // the 5 s the test runs.
    VirtualDevice dev(CivilTime{2026, 12, 15, 10, 1, 59, 0});
    dev.memory_settings.params = kDefaultParameters;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.memory_settings.params.Audio_K1 = 5;
    dev.memory_settings.params.Audio_K2 = 6;
    dev.memory_settings.params.Audio_K3 = 7;
    dev.memory_settings.params.Audio_K4 = 8;
    dev.memory_settings.table[1] = SetAlarm(10, 2, c.channel);
    dev.PowerOn();
    dev.AdvanceBy(5000);
    EXPECT_FALSE(dev.sound.Plays(c.sound).empty()) << c.channel;
  }
}

TEST_F(AlarmOutput, SilentWithoutASoundDeviceButEndsAsUsual) {
  v.sound.available = false;
  StartInAlarmMode();
  // The steps keep their times without a sound device, so the sequence ends at Step(23) and is
  // counted, though nothing was heard.
  RunUntil(Step(23));
  EXPECT_TRUE(v.sound.events.empty());
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().AlarmTable()[1].AutoAckCount, 1);
}

// Clock setting keeps both rows still, so anything the end of the sequence
// wrote there would show.
TEST_F(AlarmOutput, ModeChangedWhileRingingStillEndsTheSequence) {
  StartInAlarmMode();
  RunUntil(kStart + 2100);
  // Makes sure the mode changes while the LED is lit. Had it been dark, the checks below for a
  // steady light and for its going out would prove nothing.
  ASSERT_EQ(d().Face().channel_leds[2], kChannelLedAlertColor);
  keys().Mode(kModeSetClock);
  // Taken after the mode change, since that may write the rows itself. From here on they must not
  // move.
  const std::string row0 = v.Row0(), row1 = v.Row1();
  RunUntil(Step(23) - 1);
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Face().channel_leds[2], kChannelLedAlertColor) << "no blinking outside alarm mode";
  RunUntil(Step(23));
  EXPECT_EQ(PlayTimes("RSOUND6").size(), 12u) << "the tones go on to the end";
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_FALSE(d().Alarms().AlarmTable()[1].Triggered);
  EXPECT_EQ(d().Alarms().AlarmTable()[1].AutoAckCount, 1);
  EXPECT_EQ(v.memory_settings.table[1].AutoAckCount, 1);
  EXPECT_EQ(d().Face().channel_leds[2], kChannelLedOffColor) << "its alert LED goes dark";
  EXPECT_EQ(v.Row0(), row0) << "rows are left alone outside alarm mode";
  EXPECT_EQ(v.Row1(), row1);
  EXPECT_EQ(d().Editors().Modus(), kModeSetClock);

  keys().Mode(kModeAlarm);  // back to alarm mode: the next alarm still rings
  RunUntil(At(10, 30, 1));
  EXPECT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().RingingAlarm(), 2);
}

TEST_F(AlarmOutput, SelfAcknowledgementInAlarmEntrySavesOnlyTheCounter) {
  StartInAlarmMode();
  RunUntil(kStart + 3000);
  keys().Mode(kModeAlarmEntry);
  // Two presses lead from the fresh entry to alarm 2, so the record being edited is not the one
  // that rings.
  keys().Choose();
  keys().Choose();
  ASSERT_EQ(d().Editors().EditIndex(), 2);
  keys().Right();
  keys().Up();  // the stored 10:30 becomes 11:30, not yet stored again
  const std::string row1 = v.Row1();
  RunUntil(Step(23));
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(v.memory_settings.table[1].AutoAckCount, 1);
  // The table in memory holds 11:30 at this moment. Writing it out whole would store an edit that
  // was never confirmed with OK, so only the ringing record's counter may go to the file.
  EXPECT_EQ(v.memory_settings.table[2].Hour, 10) << "the record under edit is not saved";
  EXPECT_EQ(d().Alarms().AlarmTable()[2].Hour, 11) << "nor reverted";
  EXPECT_EQ(v.Row1(), row1);
}

// A store sorts the ringing alarm to another slot and its write is refused:
// the counter must still reach the ringing alarm's record in the file.
TEST_F(AlarmOutput, CounterFollowsItsRecordThroughASortAndARefusedWrite) {
  StartInAlarmMode();
  RunUntil(kStart + 3000);
  keys().Mode(kModeAlarmEntry);
  keys().Right();
  keys().Down(2);  // a fresh alarm at 08:05 sorts first
  keys().Right(2);
  keys().Up();
  v.memory_settings.refuse_writes = true;
  keys().Ok();
  ASSERT_EQ(v.window.errors.size(), 1u);
  // Memory now holds 08:05, 10:02 and 10:30 in slots 1 to 3, while the file, having refused the
  // write, still has 10:02 and 10:30 in slots 1 and 2. The slot number in memory is therefore
  // wrong for the file.
  ASSERT_EQ(d().Alarms().RingingAlarm(), 2) << "the ringing alarm moved to slot 2";
  // Writes must work again before the sequence ends, or the counter could not be stored at all.
  v.memory_settings.refuse_writes = false;
  RunUntil(Step(23));
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(v.memory_settings.table[1].Hour, 10);
  EXPECT_EQ(v.memory_settings.table[1].Minute, 2);
  // Alarm 2 in memory is record 1 in the file. Writing by slot number would have counted the 10:30
  // alarm instead.
  EXPECT_EQ(v.memory_settings.table[1].AutoAckCount, 1);
  EXPECT_EQ(v.memory_settings.table[2].Minute, 30);
  EXPECT_EQ(v.memory_settings.table[2].AutoAckCount, 0) << "not the 10:30 alarm's record";
}

TEST_F(AlarmOutput, AlarmDueWhileAnotherRingsStartsWhenItEnds) {
  // 36 tones take 72 steps of 900 ms, that is 64.8 s. The first alarm thus rings until 10:03:05.8,
  // past the second one's start at 10:03:01.
  v.memory_settings.params.AnzAutoQuit = 36;
  v.memory_settings.table[2] = SetAlarm(10, 3, 1);
  StartInAlarmMode();
  RunUntil(At(10, 3, 2));
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().RingingAlarm(), 1) << "the first one still rings at 10:03:02";
  const std::int64_t first_end = kStart + 900 * 72;
  RunUntil(first_end);
  EXPECT_EQ(d().Alarms().AlarmTable()[1].AutoAckCount, 1);
  // No time passes between the end of the first and this check, so the second must start in the
  // same instant, without waiting for the next second.
  EXPECT_TRUE(d().Alarms().AlarmRinging()) << "the second alarm starts as the first ends";
  EXPECT_EQ(d().Alarms().RingingAlarm(), 2);
  EXPECT_EQ(v.Row1(), "   10:03 ");
  // The second alarm gets its full 72 steps, counted from its delayed start and not from the time
  // it was due.
  RunUntil(first_end + 900 * 72);
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().AlarmTable()[2].AutoAckCount, 1);
}

TEST_F(AlarmOutput, AlarmDueWhileAnotherRingsStartsAfterTheKey) {
  v.memory_settings.params.AnzAutoQuit = 36;
  v.memory_settings.table[2] = SetAlarm(10, 3, 1);
  StartInAlarmMode();
  RunUntil(At(10, 3, 4));  // the first alarm's 36 tones last until 10:03:05.8
  ASSERT_EQ(d().Alarms().RingingAlarm(), 1);
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Alarms().AlarmTable()[1].HandAckCount, 1);
  // The clock has not moved since the click, so the waiting alarm is started by the key press
  // itself.
  EXPECT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().RingingAlarm(), 2);
  EXPECT_TRUE(d().Alarms().AlarmTable()[2].Triggered);
}

TEST_F(AlarmOutput, SequenceOfADeletedRecordEndsQuietly) {
  StartInAlarmMode();
  // The first tone, 1.8 s after the start, has sounded, and the next step is due at 2.7 s.
  RunUntil(kStart + 2000);
  keys().Mode(kModeAlarmEntry);
  keys().Choose();
  ASSERT_EQ(d().Editors().EditIndex(), 1);
  keys().Delete();  // deleted while it rings
  // Goes past the step at 2.7 s, by which the sequence has to notice that its record is gone.
  RunUntil(kStart + 3000);
  EXPECT_FALSE(d().Alarms().AlarmRinging());
  for (int i = 1; i <= kAlarmSlots; ++i) {
    // The whole table is searched, since a count for the deleted record could also land on the
    // record that moved into its place.
    EXPECT_EQ(d().Alarms().AlarmTable()[i].AutoAckCount + d().Alarms().AlarmTable()[i].HandAckCount,
              0)
        << i;
  }
  EXPECT_FALSE(v.scheduler.Armed(TimerId::AlarmInterval));
  // Later than Step(23), where the undisturbed sequence would have ended, so no late tone escapes
  // the check.
  RunUntil(Step(30));
  EXPECT_EQ(PlayTimes("RSOUND6").size(), 1u) << "only the tone before the delete";
}

TEST_F(AlarmOutput, AlarmFetchesTheWindowFromTheTaskbarAndSendsItBack) {
  StartInAlarmMode();
  RunUntil(kStart - 5000);
  d().Panel_BackgrClick();
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  EXPECT_EQ(v.window.minimized, 1);
  RunUntil(kStart);
  EXPECT_EQ(v.window.restored, 1);
  // This state differs from Normal so that the end of the ringing knows it has to send the window
  // back.
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::FetchedByAlarm);
  RunUntil(kStart + 4000);
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  // One minimizing came from the click on the panel, the second from the acknowledgement.
  EXPECT_EQ(v.window.minimized, 2);
}

TEST_F(AlarmOutput, UserRestoringTheWindowEndsTheTaskbarState) {
  StartInAlarmMode();
  d().Panel_BackgrClick();
  // The window reports the minimizing that the device itself asked for, and this must not change
  // the state.
  d().OnWindowMinimizedChanged(true);
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::AtTaskbar);
  d().OnWindowMinimizedChanged(false);
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::Normal);
  // No alarm has rung in this test, so it is the restore that brings the window to the front.
  EXPECT_EQ(v.window.brought_to_front, 1);
}

TEST_F(AlarmOutput, AlarmWithTheWindowShownLeavesItShown) {
  StartInAlarmMode();
  // The window was never sent away, so the end of the ringing must not minimize it.
  RunUntil(Step(23));
  EXPECT_EQ(d().Shell().Taskbar(), TaskbarState::Normal);
  EXPECT_EQ(v.window.minimized, 0);
}

TEST_F(AlarmOutput, CountersStopAtTheirLimit) {
  // 65535 is the largest value a 16-bit counter holds. One more would wrap it to 0 and lose the
  // count.
  v.memory_settings.table[1].AutoAckCount = 65535;
  v.memory_settings.table[1].HandAckCount = 65535;
  StartInAlarmMode();
  RunUntil(Step(23));
  EXPECT_EQ(d().Alarms().AlarmTable()[1].AutoAckCount, 65535);
}

TEST_F(AlarmOutput, ChannelLedClickPlaysItsSoundAndHoldsTheTick) {
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  // The click is scheduled on the virtual clock, so it falls on exactly 5000 ms.
  v.At(5000, [&] { d().Panel_LED_KClick(2); });
  RunUntil(5000);
  EXPECT_EQ(PlayTimes("RSOUND6"), std::vector<std::int64_t>{5000});
  const std::size_t ticks = PlayTimes("RSECTICK").size();
  // The hold lasts from 5000 to 11000 ms, and this is its last millisecond.
  RunUntil(10999);
  EXPECT_EQ(PlayTimes("RSECTICK").size(), ticks) << "held for 6 s";
  RunUntil(12000);
  EXPECT_GT(PlayTimes("RSECTICK").size(), ticks);
}

// The hold is heard once a sound device appears within its 6 s.
TEST_F(AlarmOutput, ChannelLedClickWithoutDeviceStillHolds) {
  v.sound.available = false;
  v.memory_settings.params.StartOpt3 = 1;
  StartInAlarmMode();
  // The hold runs from 2500 to 8500 ms even though no click sound could be played.
  v.At(2500, [&] { d().Panel_LED_KClick(3); });
  RunUntil(3500);
  EXPECT_TRUE(v.sound.events.empty());
  v.sound.available = true;
  RunUntil(9000);
  // The device is back from 3500 ms on, yet the full seconds from 4000 to 8000 stay silent because
  // of the hold. The first tick heard is the one at 9000.
  EXPECT_EQ(PlayTimes("RSECTICK"), std::vector<std::int64_t>{9000});
}

TEST_F(AlarmOutput, LedTestRunsItsThirtyThreeSteps) {
  v.PowerOn();  // clock mode, blue LCD
  const Color on = kModeLedOnColorBlue, off = kModeLedOffColorBlue;
  const Color alert = kChannelLedAlertColor, dark = kChannelLedOffColor;
  struct Expect {
    int step;
    std::array<Color, 4> mode;     // LEDs of modes 1..4
    std::array<Color, 4> channel;  // LEDs K1..K4
  };
  // Lists the steps at which the picture is worth a look, not all 33. Steps 14 and 32 show that
  // the LED before them is still lit just ahead of a change.
  const Expect expected[] = {
      {1, {off, off, off, off}, {dark, dark, dark, dark}},
      {3, {on, off, off, off}, {dark, dark, dark, dark}},
      {6, {off, on, off, off}, {dark, dark, dark, dark}},
      {9, {off, off, on, off}, {dark, dark, dark, dark}},
      {12, {off, off, off, on}, {dark, dark, dark, dark}},
      {14, {off, off, off, on}, {dark, dark, dark, dark}},
      {15, {on, off, off, off}, {dark, dark, dark, dark}},
      {18, {on, off, off, off}, {alert, dark, dark, dark}},
      {21, {on, off, off, off}, {dark, alert, dark, dark}},
      {24, {on, off, off, off}, {dark, dark, alert, dark}},
      {27, {on, off, off, off}, {dark, dark, dark, alert}},
      {32, {on, off, off, off}, {dark, dark, dark, alert}},
      {33, {on, off, off, off}, {dark, dark, dark, dark}},
  };
  for (const Expect& e : expected) {
    // Steps are 99 ms apart, so step 33 is reached at 3267 ms.
    RunUntil(99 * e.step);
    EXPECT_EQ(d().Front().LedTestStep(), e.step);
    for (int i = 0; i < 4; ++i) {
      // The expected arrays count from 0, the LEDs on the face from 1.
      EXPECT_EQ(d().Face().mode_leds[i + 1], e.mode[i]) << "step " << e.step << " mode " << i + 1;
      EXPECT_EQ(d().Face().channel_leds[i + 1], e.channel[i])
          << "step " << e.step << " channel " << i + 1;
    }
  }
  EXPECT_FALSE(v.scheduler.Armed(TimerId::LedTest));
  // Seven step lengths later the counter still stands at 33: the test does not start over.
  RunUntil(99 * 40);
  EXPECT_EQ(d().Front().LedTestStep(), 33);
}

}  // namespace
}  // namespace tempolaris::testing
