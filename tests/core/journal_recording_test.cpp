// What the device writes to the journal on virtual time: each way a ringing
// ends, a late ring, the three kinds of missed alarm and the end of the
// program during a ring, each with its instants. The journal never changes
// what the device does.
#include <gtest/gtest.h>

#include "core/journal/journal_csv.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// Index of the text "Morgenpillen", set for the alarm at 10:30; the journal's entries carry the
// text itself.
constexpr int kMorgenpillen = 9;

// Puts two alarms, 10:30 and 13:00, into the settings but does not start the device. A test either
// starts v itself or copies these settings into devices of its own.
class JournalRecording : public RunningDevice {
 protected:
  void SetUp() override {
    v.memory_settings.params.Stundengong = 0;
    v.memory_settings.table[1] = SetAlarm(10, 30, 2, kMorgenpillen);
    v.memory_settings.table[2] = SetAlarm(13, 0, 1);
  }
  std::vector<JournalEntry> Entries() const {
    std::vector<JournalEntry> entries;
    for (const std::string& line : v.journal.lines) {
      // The header does not parse as an entry, so it drops out here.
      if (const std::optional<JournalEntry> e = ParseJournalLine(line)) {
        entries.push_back(*e);
      }
    }
    return entries;
  }
  // Device time of hour:minute:second on 15.12.2026, or days later.
  static DeviceTimeMs DeviceAt(int hour, int minute, int second, int days = 0) {
    DeviceTimeMs ms = 0;
    EncodeCivilTime(CivilTime{2026, 12, 15, 0, 0, 0, 0}, ms);
    // 86400LL makes the sum 64 bits wide before it is multiplied by 1000.
    return ms + (days * 86400LL + hour * 3600 + minute * 60 + second) * 1000;
  }
  static std::int64_t Today() { return DayOf(DeviceAt(0, 0, 0)); }
  // Lets virtual time pass as in a suspend: Stall moves it on, and AdvanceBy(0) then lets the
  // device act on the time it finds. Without the second call the jump would not be noticed yet.
  void Sleep(std::int64_t ms) {
    v.scheduler.Stall(ms);
    v.AdvanceBy(0);
  }
  // Longer than a whole ringing, so it serves both as the wait for the end and as an upper bound
  // for it.
  static constexpr std::int64_t kSequenceEnd = 30 * 1000;
};

// One way for a ringing to end. The loop acts on mode only when it is kModeClock; the case that
// deletes the record changes the mode in its own function.
struct EndCase {
  const char* name;
  std::function<void(Device&)> end;  // none: the tones run out
  AlarmEnd expected;
  int mode = kModeAlarm;  // the mode it ends in
};

TEST_F(JournalRecording, EachWayARingingEndsIsWrittenWithItsInstants) {
  const EndCase cases[] = {
      {"the key", [](Device& d) { d.BitBtn_QuittierungClick(); }, AlarmEnd::HandKey},
      {"Space", [](Device& d) { d.OnShortcutKey(ShortcutKey::Quittierung); }, AlarmEnd::HandSpace},
      {"the notice", [](Device& d) { d.OnRingingNoticeAction(RingingNoticeAction::Acknowledge); },
       AlarmEnd::HandNotice},
      {"its tones", nullptr, AlarmEnd::ByItself},
      {"its tones outside alarm mode", nullptr, AlarmEnd::ByItself, kModeClock},
      {"its record deleted",
       [](Device& d) {
         d.SpeedButton_Uhr_ModusClick(kModeAlarmEntry);
         d.Button_AlarmChooseClick();
         d.Button_AlarmDeleteClick();
       },
       AlarmEnd::Removed, kModeAlarmEntry},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A device for each case, since a ringing and its entry would otherwise reach into the next
    // one. v only lends its settings.
    VirtualDevice run{CivilTime{2026, 12, 15, 10, 0, 30, 250}};
    run.memory_settings.params = v.memory_settings.params;
    // With both options at 1 the run starts in alarm mode.
    run.memory_settings.params.StartOpt1 = run.memory_settings.params.StartOpt2 = 1;
    run.memory_settings.table = v.memory_settings.table;
    run.PowerOn();
    run.AdvanceBy(At(10, 30, 5));
    ASSERT_TRUE(run.device->Alarms().AlarmRinging());
    if (c.mode == kModeClock) {
      // Leaving alarm mode must not end a ringing that has begun: its tones run out and it is
      // written as ended by itself.
      run.device->SpeedButton_Uhr_ModusClick(kModeClock);
    }
    if (c.end) {
      // From 10:30:05 seven seconds on is 10:30:12, the instant expected below for an end by hand.
      run.AdvanceBy(7000);
      c.end(*run.device);
      run.AdvanceBy(3000);  // a deleted record ends its sequence at the next tone
    } else {
      run.AdvanceBy(kSequenceEnd);
    }
    const bool by_hand = ByHand(c.expected);
    std::vector<JournalEntry> entries;
    for (const std::string& line : run.journal.lines) {
      if (const std::optional<JournalEntry> e = ParseJournalLine(line)) {
        entries.push_back(*e);
      }
    }
    ASSERT_EQ(entries.size(), 1u);
    const JournalEntry& e = entries[0];
    EXPECT_EQ(e.end, c.expected);
    EXPECT_EQ(e.day, Today());
    EXPECT_EQ(e.minute, 10 * 60 + 30);
    EXPECT_EQ(e.text, "Morgenpillen");
    EXPECT_EQ(e.started, DeviceAt(10, 30, kFirstStartSecond));
    // The PC clock runs 250 ms ahead of the device's second; the file keeps seconds.
    EXPECT_EQ(e.started_pc, DeviceAt(10, 30, kFirstStartSecond));
    EXPECT_EQ(e.late_minutes, 0);
    if (by_hand) {
      EXPECT_EQ(e.ended, DeviceAt(10, 30, 12));
    } else {
      // Here the end depends on when the tones stop, so it is only held between the start and the
      // longest ringing.
      EXPECT_GT(e.ended, *e.started);
      EXPECT_LT(e.ended, *e.started + kSequenceEnd);
    }
    EXPECT_TRUE(run.window.errors.empty());
  }
}

TEST_F(JournalRecording, ALateRingCarriesHowLateItStarted) {
  StartInAlarmMode();
  RunUntil(At(10, 29, 50));
  // The sleep lasts from 10:29:50 to 10:40:00. Ten minutes late the alarm still rings; in the next
  // test, an hour late, it is written as missed.
  Sleep(At(10, 40, 0) - v.scheduler.Now());
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  v.AdvanceBy(3000);
  d().BitBtn_QuittierungClick();
  const std::vector<JournalEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].late_minutes, 10);
  EXPECT_EQ(entries[0].day, Today());
  // The start is the real one, 10:40:00, not the time the alarm was set for.
  EXPECT_EQ(entries[0].started, DeviceAt(10, 40, 0));
  EXPECT_EQ(entries[0].end, AlarmEnd::HandKey);
}

TEST_F(JournalRecording, AnAlarmMissedInASuspendOrByAClockStepIsWrittenWithItsCause) {
  struct Case {
    const char* name;
    bool step;  // else the machine sleeps
    MissReason reason;
  };
  for (const Case& c : {Case{"asleep", false, MissReason::Asleep},
                        Case{"clock set", true, MissReason::ClockChanged}}) {
    SCOPED_TRACE(c.name);
    VirtualDevice run{CivilTime{2026, 12, 15, 10, 0, 30, 250}};
    run.memory_settings.params = v.memory_settings.params;
    run.memory_settings.params.StartOpt1 = run.memory_settings.params.StartOpt2 = 1;
    run.memory_settings.table = v.memory_settings.table;
    run.PowerOn();
    run.AdvanceBy(At(10, 29, 50));
    if (c.step) {
      // The step takes the PC clock from 10:29:50 to 12:29:50, and 15 seconds more give the device
      // time to follow. Like the sleep until 11:30, this ends before 13:00, so the second alarm
      // adds no entry.
      run.clock.StepPcClock(2 * 3600 * 1000LL);
      run.AdvanceBy(15000);
    } else {
      run.scheduler.Stall(At(11, 30, 0) - run.scheduler.Now());
      run.AdvanceBy(0);
    }
    // The header and one entry.
    ASSERT_EQ(run.journal.lines.size(), 2u);
    const std::optional<JournalEntry> e = ParseJournalLine(run.journal.lines[1]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->end, AlarmEnd::Missed);
    EXPECT_EQ(e->reason, c.reason);
    EXPECT_EQ(e->minute, 10 * 60 + 30);
    EXPECT_EQ(e->text, "Morgenpillen");
    EXPECT_FALSE(e->started.has_value());
    // Reported as the clock arrived past it.
    EXPECT_GE(e->ended, DeviceAt(11, 30, 0));
    // The two cases arrive at different times, so the report is held between 11:30, the earlier
    // arrival, and the device's present time.
    EXPECT_LE(e->ended, run.device->Clock().DeviceTime());
  }
}

TEST_F(JournalRecording, AnAlarmThatFellDueWhileTheProgramWasNotRunningIsWrittenAtTheStart) {
  DeviceTimeMs last = 0;
  EncodeCivilTime(CivilTime{2026, 12, 14, 12, 0, 0, 0}, last);
  // The gap runs from 12:00 on the 14th to the start at 10:00:30 on the 15th. The 10:30 of the
  // 14th lies before it and that of the 15th is still to come.
  v.memory_settings.last_run = LastRun{last, true};
  StartInAlarmMode();
  const std::vector<JournalEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].end, AlarmEnd::Missed);
  EXPECT_EQ(entries[0].reason, MissReason::NotRunning);
  // Only yesterday's 13:00 lay in the gap.
  EXPECT_EQ(entries[0].day, Today() - 1);
  EXPECT_EQ(entries[0].minute, 13 * 60);
  // A missed alarm ends when it is reported, which here is the moment of the start.
  EXPECT_EQ(entries[0].ended, DeviceAt(10, 0, 30));
}

TEST_F(JournalRecording, TheEndOfTheProgramDuringARingIsWrittenOnce) {
  StartInAlarmMode();
  RunUntil(At(10, 30, 4));
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  d().OnTerminationRequested();
  // The first request has already closed the entry, so the second must neither add one nor move
  // its end.
  d().OnTerminationRequested();
  const std::vector<JournalEntry> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].end, AlarmEnd::ProgramEnded);
  EXPECT_EQ(entries[0].ended, DeviceAt(10, 30, 4));
}

TEST_F(JournalRecording, AJournalThatCannotBeWrittenIsSaidOnceAndTheAlarmsRingAsBefore) {
  // Set before the start, so the writing fails for both ringings, yet only one error is shown.
  v.journal.refuse_writes = true;
  StartInAlarmMode();
  RunUntil(At(10, 30, 5));
  d().BitBtn_QuittierungClick();
  RunUntil(At(13, 0, 5));
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  d().BitBtn_QuittierungClick();
  EXPECT_EQ(v.window.errors.size(), 1u);
  EXPECT_EQ(PlayTimes("RSOUND2").size() > 0, true);
  // One acknowledgement by hand for each of the two alarms, counted as if the journal worked.
  EXPECT_EQ(d().Alarms().Record(1).HandAckCount + d().Alarms().Record(2).HandAckCount, 2);
  // This run's entries still show in the window.
  EXPECT_EQ(d().Journal().Entries().size(), 2u);
}

}  // namespace
}  // namespace tempolaris::testing
