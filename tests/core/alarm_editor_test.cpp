/*
 * Plays alarm entry through key presses on a device with simulated time and checks the result in
 * display row 1, the LEDs, the alarm table in memory and the saved settings. Records and
 * parameters go into the memory settings first, because the device reads them when it starts;
 * after that the tests press keys and let time pass. "OK" can hold the caller through a simulated
 * wait of one second, so whatever has to happen during that wait is scheduled before the key is
 * pressed. Tests that need another clock or a fresh start for each case build a device of their
 * own instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/face/lcd_rows.h"
#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

// The literal is cut after \xFC because a hex escape takes in every hex digit that follows: with
// "ck" joined on, the c would become part of the character code. The same cut appears in the rows
// with this character further down.
const std::string kBackRow =
    "      zur\xFC"
    "ck            ";

// Alarm entry on a device started in alarm mode at 10:00:30: a fresh entry
// proposes 10:05 on channel 1.
class AlarmEntry : public RunningDevice {
 protected:
  // Starts the device only while its mode is still 0, so a test must place its stored alarms and
  // parameters before the first call.
  void Enter() {
    if (d().Editors().Modus() == 0) {
      StartInAlarmMode();
    }
    keys().Mode(kModeAlarmEntry);
  }
  // Chooses text n of a fresh entry (the text index starts at 0).
  void ChooseText(int n) {
    // Three steps lead from the channel over hour and minute to the text, so the cursor must still
    // stand on the channel when this is called.
    keys().Right(3);
    keys().Up(n);
  }
  // Runs "OK" and returns row 1 as it stood halfway through the key's wait.
  std::string OkAndRow1DuringTheWait() {
    // This value remains if "OK" returns without waiting, so a missing wait shows up as a readable
    // mismatch in the row comparison.
    std::string seen = "(no wait)";
    // Scheduled before the key, since "OK" comes back only when its wait is over; 500 ms is the
    // middle of the 1000 ms it takes.
    v.At(v.scheduler.Now() + 500, [&] { seen = v.Row1(); });
    keys().Ok();
    return seen;
  }
  // Counts the set flags in the table itself, which checks the records independently of the count
  // the alarm book keeps.
  int SetRecords() const {
    int n = 0;
    for (int i = 1; i <= kAlarmSlots; ++i) {
      n += v.device->Alarms().AlarmTable()[i].IsSet;
    }
    return n;
  }
};

TEST_F(AlarmEntry, ProposesTheNextFullFiveMinutesOfThePcHour) {
  struct Case {
    int minute;
    int second;
    std::string row1;
  };
  // The proposal is the next multiple of five after the current minute, even if the minute is
  // already one: 54 gives 55, but 55 gives 60, shown as 00. The hour does not carry, so at 10:55
  // the proposal is 10:00 and not 11:00.
  const Case cases[] = {
      {0, 30, "K1 10:05 "}, {54, 59, "K1 10:55 "}, {55, 0, "K1 10:00 "}, {57, 0, "K1 10:00 "}};
  for (const Case& c : cases) {
    // The PC time is given at construction, so each case needs its own device.
    VirtualDevice dev(CivilTime{2026, 12, 15, 10, static_cast<std::uint16_t>(c.minute),
                                static_cast<std::uint16_t>(c.second), 0});
    dev.PowerOn();
    dev.device->SpeedButton_Uhr_ModusClick(kModeAlarmEntry);
    EXPECT_EQ(dev.Row1(), c.row1) << c.minute;
    EXPECT_EQ(dev.device->Editors().EditIndex(), 1);
  }
}

// Each key's effect on row 1 and on the channel LEDs, walked field by field.
TEST_F(AlarmEntry, KeysStepChannelHourMinuteAndText) {
  Enter();
  struct Step {
    const char* key;
    std::string row1;
    int lit_channel;  // 0: none
  };
  // Up or down lights the LED of the entry's channel; moving to hour, minute or text puts it out,
  // and moving back to the channel lights it again. At the text, "right" stays where it is, which
  // is why three "left" steps reach the channel. Down from the unset text wraps to the last one,
  // and up from there goes to text 1, not back to "no text".
  const Step walk[] = {
      {"up", "K2 10:05 ", 2},
      {"up", "K3 10:05 ", 3},
      {"up", "K4 10:05 ", 4},
      {"up", "K1 10:05 ", 1},
      {"down", "K4 10:05 ", 4},
      {"right", "K4 10:05 ", 0},
      {"down", "K4 09:05 ", 4},
      {"up", "K4 10:05 ", 4},
      {"right", "K4 10:05 ", 0},
      {"up", "K4 10:10 ", 4},
      {"down", "K4 10:05 ", 4},
      {"right", "K4 10:05 ", 0},
      {"down", "K4 10:05 Alarm E", 4},
      {"up",
       "K4 10:05 Fr\xFChst\xFC"
       "ck",
       4},
      {"right",
       "K4 10:05 Fr\xFChst\xFC"
       "ck",
       0},
      {"left",
       "K4 10:05 Fr\xFChst\xFC"
       "ck",
       0},
      {"left",
       "K4 10:05 Fr\xFChst\xFC"
       "ck",
       0},
      {"left",
       "K4 10:05 Fr\xFChst\xFC"
       "ck",
       4},
  };
  int n = 0;
  for (const Step& s : walk) {
    const std::string key = s.key;
    if (key == "up")
      keys().Up();
    if (key == "down")
      keys().Down();
    if (key == "left")
      keys().Left();
    if (key == "right")
      keys().Right();
    EXPECT_EQ(v.Row1(), s.row1) << "step " << n;
    // All channels are checked, so a second LED left burning fails the step too; with 0 expected,
    // no k matches and every LED must be dark.
    for (int k = 1; k <= kChannelCount; ++k) {
      EXPECT_EQ(d().Face().ChannelLedLit(k), k == s.lit_channel) << "step " << n << " LED " << k;
    }
    ++n;
  }
  // The keys write straight into the free record, sort key included (10 * 60 + 5 = 605); the set
  // flag is what still separates it from a stored alarm.
  const TAlarmRecord& r = d().Alarms().AlarmTable()[1];
  EXPECT_EQ(r.Channel, 4);
  EXPECT_EQ(r.TimeSort, 10 * 60 + 5);
  EXPECT_EQ(r.TextIndex, 1);
  EXPECT_EQ(r.IsSet, 0) << "nothing is stored before OK";
  EXPECT_TRUE(v.window.errors.empty());
}

TEST_F(AlarmEntry, MinuteStepsByTheSetIncrement) {
  struct Case {
    int increment;
    int pc_minute;
    std::string keys;  // u up, d down
    std::vector<std::string> minutes;
    std::size_t errors;
  };
  // A step past the hour lands on 00 and not on the remainder: with a step of 15, 50 + 15 = 65
  // shows 00. Down from 00 gives 60 - 15 = 45. Between 00 and the step, down is refused and the
  // minute stays. The first value follows from the proposal, so PC minute 0 starts at 05 and the
  // first "up" gives 20.
  const Case cases[] = {
      {15, 0, "uuuud", {"20", "35", "50", "00", "45"}, 0},
      {5, 55, "ud", {"05", "00"}, 0},
      {5, 0, "dd", {"00", "55"}, 0},
      {1, 30, "udd", {"36", "35", "34"}, 0},
      {15, 7, "d", {"10"}, 1},  // 10 lies under the step of 15: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.increment << " from minute " << c.pc_minute);
    VirtualDevice dev(CivilTime{2026, 12, 15, 10, static_cast<std::uint16_t>(c.pc_minute), 0, 0});
    // Set before PowerOn() so that the device starts with this increment.
    dev.memory_settings.params.Min_Incr = static_cast<std::uint8_t>(c.increment);
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeAlarmEntry);
    k.Right(2);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      c.keys[i] == 'u' ? k.Up() : k.Down();
      EXPECT_EQ(dev.Row1(), "K1 10:" + c.minutes[i] + " ") << i;
    }
    EXPECT_EQ(dev.window.errors.size(), c.errors);
  }
}

TEST_F(AlarmEntry, OkStoresSortsSavesAndBeginsAFreshEntry) {
  v.memory_settings.table[1] = SetAlarm(11, 0, 2, 3);
  Enter();
  // Slot 1 holds the stored 11:00, so the fresh entry takes slot 2.
  ASSERT_EQ(d().Editors().EditIndex(), 2);
  keys().Right();
  keys().Down();  // 09:05
  keys().Right(2);
  keys().Up(5);
  const std::int64_t before = v.scheduler.Now();
  EXPECT_EQ(OkAndRow1DuringTheWait(), "K1 09:05 Tablette 1") << "the new alarm stays in view";
  EXPECT_EQ(v.scheduler.Now() - before, 1000);
  EXPECT_EQ(d().Alarms().AlarmCount(), 2);
  EXPECT_EQ(AlarmTableWrites(), 1u);
  // The keys are 9 * 60 + 5 = 545 and 11 * 60 = 660, so the sort moves the new alarm from slot 2
  // to slot 1 and 11:00 to slot 2. The next alarm is therefore slot 2, as 09:05 has already passed
  // today.
  const TAlarmRecord& first = v.memory_settings.table[1];
  EXPECT_EQ(first.TimeSort, 9 * 60 + 5) << "sorted in front of 11:00";
  EXPECT_EQ(first.IsSet, 1);
  EXPECT_EQ(first.TextIndex, 5);
  EXPECT_EQ(v.memory_settings.table[2].Hour, 11);
  EXPECT_EQ(d().Alarms().NextAlarm(), 2) << "11:00 is next at 10:00";
  // A fresh entry in the next free record.
  EXPECT_EQ(d().Editors().Modus(), kModeAlarmEntry);
  EXPECT_EQ(d().Editors().EditIndex(), 3);
  EXPECT_EQ(v.Row1(), "K1 10:05 ");
  EXPECT_FALSE(d().Editors().CursorKeyUsed());
}

TEST_F(AlarmEntry, StoredAlarmRingsInAlarmMode) {
  Enter();
  ChooseText(5);
  keys().Ok();
  keys().Mode(kModeAlarm);
  // Alarm mode leaves the channel out and fills its place with blanks.
  EXPECT_EQ(v.Row1(), "   10:05 Tablette 1");
  RunUntil(At(10, 5, 3));
  EXPECT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().AlarmTable()[d().Alarms().RingingAlarm()].TextIndex, 5);
  EXPECT_FALSE(PlayTimes("RSOUND1").empty());
}

TEST_F(AlarmEntry, TextIndexCarriesOverToTheNextEntry) {
  // The fresh entry after "OK" shows no text, yet the index of the last one is kept: after text 5,
  // up gives text 6 and down gives text 4. Both directions need their own device because each run
  // stores an alarm.
  for (const bool up : {true, false}) {
    VirtualDevice dev;
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeAlarmEntry);
    k.Right(3);
    k.Up(5);
    k.Ok();
    ASSERT_EQ(dev.device->Alarms().AlarmCount(), 1);
    k.Right();  // a later time, so that it can be stored too
    k.Up();
    k.Right(2);
    up ? k.Up() : k.Down();
    EXPECT_EQ(dev.Row1(), up ? "K1 11:05 Tablette 2" : "K1 11:05 Abendbrot");
  }
}

TEST_F(AlarmEntry, TakenTimeIsRefusedReadablyAndTheRecordStaysFree) {
  v.memory_settings.table[1] = SetAlarm(10, 5, 3, 2);
  Enter();
  ChooseText(1);
  const std::int64_t before = v.scheduler.Now();
  EXPECT_EQ(OkAndRow1DuringTheWait(), "K1 10:05 Zeit belegt");
  EXPECT_EQ(v.scheduler.Now() - before, 1000);
  EXPECT_EQ(AlarmTableWrites(), 0u);
  EXPECT_EQ(d().Alarms().AlarmCount(), 1);
  EXPECT_EQ(d().Editors().EditIndex(), 2) << "the fresh entry takes the same record";
  EXPECT_EQ(v.Row1(), "K1 10:05 ");
  // A free record's key lies above a day's minutes, so it sorts behind every stored alarm, whose
  // key is at most 23 * 60 + 59 = 1439. The 10:05 in view is only a proposal and has not changed
  // that key.
  EXPECT_GT(d().Alarms().AlarmTable()[2].TimeSort, kMinutesPerDay);
  EXPECT_EQ(d().Alarms().AlarmTable()[2].IsSet, 0);
}

TEST_F(AlarmEntry, MissingTextIsReportedAndTheEntryGoesOn) {
  Enter();
  // One cursor key makes "OK" treat this as an edit; without it "OK" would go back to alarm mode
  // and the missing text would not be reported.
  keys().Right();
  const std::int64_t before = v.scheduler.Now();
  keys().Ok();
  EXPECT_EQ(v.Row1(), "K1 10:05 Alarmart fehlt");
  EXPECT_EQ(v.scheduler.Now(), before) << "no wait";
  EXPECT_EQ(d().Editors().Modus(), kModeAlarmEntry);
  EXPECT_EQ(AlarmTableWrites(), 0u);
  keys().Right(2);
  keys().Up();
  EXPECT_EQ(v.Row1(),
            "K1 10:05 Fr\xFChst\xFC"
            "ck");
}

TEST_F(AlarmEntry, OkWithoutACursorKeyGoesBackToAlarmMode) {
  Enter();
  const std::int64_t before = v.scheduler.Now();
  EXPECT_EQ(OkAndRow1DuringTheWait(), kBackRow);
  EXPECT_EQ(kBackRow.size(), 24u);
  EXPECT_EQ(v.scheduler.Now() - before, 1000);
  EXPECT_EQ(d().Editors().Modus(), kModeAlarm);
  EXPECT_TRUE(d().Face().ModeLedLit(kModeAlarm));
  EXPECT_EQ(d().Face().pressed_mode_key, kModeAlarm);
  EXPECT_EQ(v.Row1(), kBackRow);
  v.AdvanceBy(300);
  EXPECT_FALSE(d().Face().ModeLedLit(kModeAlarmEntry));
  EXPECT_EQ(AlarmTableWrites(), 0u);
}

TEST_F(AlarmEntry, SecondOkDuringTheWaitIsIgnored) {
  Enter();
  ChooseText(5);
  // This second key runs inside the wait of the first, before the first call has returned. The
  // single write and single set record show that it neither stored again nor touched the fresh
  // entry.
  v.At(v.scheduler.Now() + 500, [&] { keys().Ok(); });
  keys().Ok();
  EXPECT_EQ(AlarmTableWrites(), 1u);
  EXPECT_EQ(SetRecords(), 1);
  EXPECT_EQ(d().Alarms().AlarmCount(), 1);
  EXPECT_EQ(v.Row1(), "K1 10:05 ");
}

// A mode key pressed while "OK" waits is where the user wants to be: the key
// must not pull the device back into alarm entry or alarm mode afterwards.
struct ModeKeyDuringOk {
  const char* what;
  bool store;  // a text chosen: "OK" stores; nothing touched: "zurück"
  int key;     // pressed halfway through the wait
};

class AlarmEntryWait : public AlarmEntry, public ::testing::WithParamInterface<ModeKeyDuringOk> {};

TEST_P(AlarmEntryWait, ModeKeyDuringTheWaitOfOkWins) {
  const ModeKeyDuringOk& c = GetParam();
  Enter();
  if (c.store) {
    ChooseText(5);
  }
  v.At(v.scheduler.Now() + 500, [&] { keys().Mode(c.key); });
  keys().Ok();
  EXPECT_EQ(d().Editors().Modus(), c.key);
  EXPECT_EQ(d().Face().pressed_mode_key, c.key);
  // The cursor belongs to the two modes in which something is edited, so it must be gone once the
  // key has led to clock mode.
  EXPECT_EQ(d().Face().cursor.visible, c.key == kModeSetClock || c.key == kModeAlarmEntry);
  if (c.key == kModeAlarmEntry) {
    EXPECT_EQ(v.Row1(), "K1 10:05 ") << "the fresh entry the key began stays in view";
  }
  // The mode key decides where the device ends up, not whether the alarm is kept: a chosen text is
  // still written exactly once.
  EXPECT_EQ(AlarmTableWrites(), c.store ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AlarmEntryWait,
    ::testing::Values(ModeKeyDuringOk{"ClockSettingDuringZurueck", false, kModeSetClock},
                      ModeKeyDuringOk{"ClockModeDuringZurueck", false, kModeClock},
                      ModeKeyDuringOk{"ClockSettingDuringTheStore", true, kModeSetClock},
                      ModeKeyDuringOk{"AlarmEntryAgainDuringTheStore", true, kModeAlarmEntry}),
    [](const ::testing::TestParamInfo<ModeKeyDuringOk>& info) {
      // GoogleTest builds the test's name from this, so each name has to be unique and made of
      // letters and digits.
      return std::string(info.param.what);
    });

TEST_F(AlarmEntry, ChooseStepsThroughTheStoredAlarmsAndWraps) {
  v.memory_settings.table[1] = SetAlarm(9, 0, 1, 1);
  v.memory_settings.table[2] = SetAlarm(10, 30, 2, 2);
  v.memory_settings.table[3] = SetAlarm(12, 0, 3, 3);
  Enter();
  ASSERT_EQ(d().Editors().EditIndex(), 4);
  const std::string rows[] = {
      "K1 09:00 Fr\xFChst\xFC"
      "ck",
      "K2 10:30 Mittag", "K3 12:00 Kaffee",
      "K1 09:00 Fr\xFChst\xFC"
      "ck"};
  // The fresh entry stands in slot 4, but the walk covers the three stored alarms and goes from 3
  // back to 1 without passing the free record.
  const int indices[] = {1, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    keys().Choose();
    EXPECT_EQ(d().Editors().EditIndex(), indices[i]);
    EXPECT_EQ(v.Row1(), rows[i]);
  }
}

TEST_F(AlarmEntry, DeleteDownToNoAlarmThenEditsAreRefused) {
  v.memory_settings.table[1] = SetAlarm(10, 30, 2, 5);
  v.memory_settings.table[2] = SetAlarm(12, 0, 1, 3);
  Enter();
  RunUntil(At(10, 2, 30));  // the clock runs on; the proposal's parts are older
  keys().Choose();
  ASSERT_EQ(v.Row1(), "K2 10:30 Tablette 1");
  keys().Delete();
  EXPECT_EQ(v.Row1(), "K1 12:00 Kaffee");
  EXPECT_EQ(d().Editors().EditIndex(), 1);
  EXPECT_EQ(d().Alarms().AlarmCount(), 1);
  EXPECT_EQ(v.memory_settings.table[1].Hour, 12);
  EXPECT_EQ(v.memory_settings.table[1].IsSet, 1);
  keys().Delete();
  EXPECT_EQ(v.Row1(), kNoAlarmRow);
  EXPECT_EQ(d().Editors().EditIndex(), 0);
  EXPECT_EQ(d().Alarms().AlarmCount(), 0);
  EXPECT_EQ(v.memory_settings.table[1].IsSet, 0);
  EXPECT_EQ(v.Row0(), "   10:02:30   15.12.2026") << "row 0 from the device clock";
  EXPECT_EQ(AlarmTableWrites(), 2u);

  // A copy, not a reference, because it is compared with the live table after the refused keys.
  const AlarmTableArray table = d().Alarms().AlarmTable();
  keys().Right();
  EXPECT_EQ(d().Editors().CursorCol(), 0) << "no channel digit to move from";
  keys().Up();
  keys().Down();
  keys().Ok();
  // One error for each of the four keys above.
  EXPECT_EQ(v.window.errors.size(), 4u);
  EXPECT_EQ(std::memcmp(&table, &d().Alarms().AlarmTable(), sizeof table), 0)
      << "no record changed";
  EXPECT_EQ(AlarmTableWrites(), 2u);
  EXPECT_EQ(d().Editors().Modus(), kModeAlarmEntry);
}

// Every way out of an entry that stores nothing gives its record the sort key
// of a free record back.
TEST_F(AlarmEntry, AbandonedEntryGetsAFreeSortKeyBack) {
  struct Case {
    const char* how;
    void (*leave)(Keys&);
  };
  const Case cases[] = {
      {"clock key", [](Keys& k) { k.Mode(kModeClock); }},
      {"alarm key", [](Keys& k) { k.Mode(kModeAlarm); }},
      {"setting key", [](Keys& k) { k.Mode(kModeSetClock); }},
      {"entry key", [](Keys& k) { k.Mode(kModeAlarmEntry); }},
      {"Auswahl", [](Keys& k) { k.Choose(); }},
  };
  for (const Case& c : cases) {
    VirtualDevice dev;
    dev.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeAlarmEntry);
    k.Right();
    // The change gives the free record the key 545, ahead of the stored 630; if that key stayed,
    // the next sort would move an unset record into slot 1.
    k.Down();  // 09:05 would sort in front of 10:30
    c.leave(k);
    EXPECT_EQ(dev.device->Alarms().AlarmTable()[2].IsSet, 0) << c.how;
    EXPECT_GT(dev.device->Alarms().AlarmTable()[2].TimeSort, kMinutesPerDay) << c.how;
  }
}

TEST_F(AlarmEntry, StoredAlarmStaysFirstAfterAnAbandonedEntryAndADelete) {
  v.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
  v.memory_settings.table[2] = SetAlarm(11, 0, 1, 3);
  Enter();
  // The fresh entry in slot 3 takes the key 545 here. "Auswahl" has to undo that before the
  // deletion sorts the table, or the unset record would land ahead of 10:30 (630) and the stored
  // alarm would lose slot 1.
  keys().Right();
  keys().Down();  // the fresh entry at 09:05
  keys().Choose();
  keys().Choose();
  ASSERT_EQ(v.Row1(), "K1 11:00 Kaffee");
  keys().Delete();  // sorts the table
  EXPECT_EQ(v.Row1(), "K1 10:30 Tablette 1");
  keys().Mode(kModeAlarm);
  RunUntil(At(10, 30, 1));
  EXPECT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().AlarmTable()[d().Alarms().RingingAlarm()].Hour, 10);
}

// The hour of the stored alarm with text index text, in memory and in the file.
int HourOf(const AlarmTableArray& table, int text) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    if (table[i].IsSet && table[i].TextIndex == text) {
      return table[i].Hour;
    }
  }
  return -1;
}
// Alarms are looked up by text because sorting can move them to other slots; a test must therefore
// give each alarm its own text. The result is -1 if no set record has it.
int SavedHourOf(const MemorySettings& settings, int text) {
  for (const auto& [slot, r] : settings.table) {
    if (r.IsSet && r.TextIndex == text) {
      return r.Hour;
    }
  }
  return -1;
}

// A stored alarm changed after "Auswahl" and left without "OK": whatever ends
// alarm entry puts it back as stored, so it rings at its stored time and the
// file never holds the change.
TEST_F(AlarmEntry, AChangeLeftWithoutOkIsPutBackAsStored) {
  struct Case {
    const char* how;
    void (*leave)(Keys&);
  };
  const Case cases[] = {
      {"alarm key", [](Keys& k) { k.Mode(kModeAlarm); }},
      {"clock key", [](Keys& k) { k.Mode(kModeClock); }},
      {"setting key", [](Keys& k) { k.Mode(kModeSetClock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    VirtualDevice dev;
    dev.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
    dev.memory_settings.table[2] = SetAlarm(13, 0, 1, 3);
    dev.memory_settings.params.StartOpt1 = dev.memory_settings.params.StartOpt2 = 1;
    dev.PowerOn();
    Keys k{*dev.device};
    k.Mode(kModeAlarmEntry);
    k.Choose();
    k.Right();
    k.Up(2);
    ASSERT_EQ(dev.Row1(), "K1 12:30 Tablette 1");
    c.leave(k);
    const AlarmBook& alarms = dev.device->Alarms();
    EXPECT_EQ(HourOf(alarms.AlarmTable(), 5), 10);
    // Had the change stayed, the next alarm would show hour 12; it must point to the restored
    // record.
    EXPECT_EQ(alarms.AlarmTable()[alarms.NextAlarm()].Hour, 10)
        << "the next alarm is the stored one";
    k.Mode(kModeAlarm);
    EXPECT_EQ(dev.Row1(), "   10:30 Tablette 1");
    dev.AdvanceBy(At(10, 30, 1));
    EXPECT_TRUE(alarms.AlarmRinging());
    // Ends the program while the alarm rings, so the save made at the end is checked as well as
    // the table in memory.
    dev.device->OnTerminationRequested();
    EXPECT_EQ(SavedHourOf(dev.memory_settings, 5), 10);
    EXPECT_EQ(SavedHourOf(dev.memory_settings, 3), 13);
  }
}

// After "Zeit belegt" the change stays while alarm entry lasts, so the entry
// can go on; it neither rings nor is saved, and going back to alarm mode puts
// it back.
TEST_F(AlarmEntry, AChangeRefusedAsTakenStaysForTheEntryOnly) {
  v.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
  v.memory_settings.table[2] = SetAlarm(13, 0, 1, 3);
  Enter();
  keys().Choose();
  keys().Right();
  keys().Up(3);  // 13:30
  // The cursor moves on to the minute, where six steps of five take 13:30 down to 13:00, the time
  // of the other alarm.
  keys().Right();
  keys().Down(6);  // 13:00, taken
  ASSERT_EQ(OkAndRow1DuringTheWait(), "K1 13:00 Zeit belegt");
  ASSERT_EQ(d().Editors().Modus(), kModeAlarmEntry);
  // The refused "OK" has begun a fresh entry, so the first press of "Auswahl" leads to slot 1,
  // where the changed record still stands.
  keys().Choose();
  EXPECT_EQ(v.Row1(), "K1 13:00 Tablette 1") << "kept while alarm entry lasts";
  EXPECT_EQ(AlarmTableWrites(), 0u);
  d().OnTerminationRequested();
  EXPECT_EQ(SavedHourOf(v.memory_settings, 5), 10) << "the end of the program saves what OK stored";
}

TEST_F(AlarmEntry, AChangeRefusedAsTakenIsPutBackByGoingBackToAlarmMode) {
  v.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
  v.memory_settings.table[2] = SetAlarm(13, 0, 1, 3);
  Enter();
  keys().Choose();
  keys().Right();
  keys().Up(3);  // 13:30
  keys().Right();
  keys().Down(6);  // 13:00, taken
  ASSERT_EQ(OkAndRow1DuringTheWait(), "K1 13:00 Zeit belegt");
  keys().Ok();  // no cursor key in the fresh entry: back to alarm mode
  ASSERT_EQ(d().Editors().Modus(), kModeAlarm);
  EXPECT_EQ(HourOf(d().Alarms().AlarmTable(), 5), 10);
  // The alarm had been moved to 13:00 in memory, so ringing at 10:30 proves that the stored time
  // is back in force.
  RunUntil(At(10, 30, 1));
  ASSERT_TRUE(d().Alarms().AlarmRinging());
  EXPECT_EQ(d().Alarms().AlarmTable()[d().Alarms().RingingAlarm()].TextIndex, 5);
  EXPECT_EQ(AlarmTableWrites(), 1u) << "only the dates of the alarm that rang";
  EXPECT_EQ(SavedHourOf(v.memory_settings, 5), 10);
}

// "OK" on one record, or "Löschen", saves only what was confirmed: another
// record changed without "OK" is saved as it was stored.
TEST_F(AlarmEntry, OkOnOneRecordSavesNoUnconfirmedChangeOfAnother) {
  v.memory_settings.table[1] = SetAlarm(10, 30, 1, 5);
  v.memory_settings.table[2] = SetAlarm(13, 0, 1, 3);
  Enter();
  keys().Choose();
  keys().Right();
  keys().Up(2);  // 10:30 becomes 12:30, unconfirmed
  keys().Choose();
  ASSERT_EQ(v.Row1(), "K1 13:00 Kaffee");
  // "Auswahl" changes the record but leaves the cursor on the hour, so this raises the hour from
  // 13 to 14 and not the channel.
  keys().Up();  // 14:00
  keys().Ok();
  EXPECT_EQ(SavedHourOf(v.memory_settings, 3), 14);
  EXPECT_EQ(SavedHourOf(v.memory_settings, 5), 10);
  // Until here the 12:30 stands unconfirmed in memory although "OK" has saved the table; leaving
  // alarm entry is what puts 10:30 back.
  keys().Mode(kModeAlarm);
  EXPECT_EQ(HourOf(d().Alarms().AlarmTable(), 5), 10);
  EXPECT_EQ(HourOf(d().Alarms().AlarmTable(), 3), 14);
  EXPECT_EQ(v.Row1(), "   10:30 Tablette 1");
}

// The parts decoded from the PC for the proposal are never written back as
// the clock, whichever key ends the entry.
TEST_F(AlarmEntry, LeavingByAModeKeyKeepsTheDeviceClock) {
  for (int key : {kModeClock, kModeAlarm, kModeSetClock}) {
    VirtualDevice dev;
    dev.PowerOn();  // clock mode: the PC time is not taken over
    Keys k{*dev.device};
    k.Mode(kModeAlarmEntry);
    // Three minutes separate the clock from the parts decoded for the proposal: if those were
    // written back, the row would show 10:00:30 instead of 10:03:30.
    dev.AdvanceBy(3 * 60000);
    k.Mode(key);
    EXPECT_EQ(dev.Row0(), "   10:03:30   15.12.2026") << key;
    // Row 0 might be right while the clock behind it is wrong, so the device time is decoded and
    // checked separately.
    EXPECT_EQ(FormatRow0(0, DecodeCivilTime(dev.device->Clock().DeviceTime())),
              "   10:03:30   15.12.2026")
        << key;
  }
}

TEST_F(AlarmEntry, FullTableShowsTheNextAlarmForEditing) {
  // With the limit at 8 and eight alarms stored, no record is free for a proposal, so entry opens
  // on the next alarm, 11:00 in slot 1. Deleting it moves 12:00 into that slot, and the entry
  // stays there instead of starting a fresh one in the freed record.
  v.memory_settings.params.Alarm_anz = 8;
  for (int i = 1; i <= 8; ++i) {
    v.memory_settings.table[i] = SetAlarm(10 + i, 0, 1, i);
  }
  Enter();
  EXPECT_EQ(d().Editors().EditIndex(), 1);
  EXPECT_EQ(v.Row1(),
            "K1 11:00 Fr\xFChst\xFC"
            "ck");
  keys().Delete();
  EXPECT_EQ(v.Row1(), "K1 12:00 Mittag");
  EXPECT_EQ(d().Editors().EditIndex(), 1);
  EXPECT_EQ(d().Alarms().AlarmCount(), 7);
}

TEST_F(AlarmEntry, ChannelZeroFromTheFileStepsUpOnly) {
  TAlarmRecord r = SetAlarm(10, 30, 1, 3);
  // Channel 0 cannot be reached with the keys, as down from 1 wraps to 4; it has to come from the
  // file. Down from 0 is refused with an error, and up leads to channel 1, back into the normal
  // range.
  r.Channel = 0;
  v.memory_settings.table[1] = r;
  Enter();
  keys().Choose();
  ASSERT_EQ(v.Row1(), "K0 10:30 Kaffee");
  keys().Down();
  EXPECT_EQ(v.window.errors.size(), 1u);
  EXPECT_EQ(v.Row1(), "K0 10:30 Kaffee");
  keys().Up();
  EXPECT_EQ(v.Row1(), "K1 10:30 Kaffee");
}

// "OK" with no cursor key leaves alarm entry without a mode key; a mode key
// right after it must not bring back the time decoded for the proposal.
TEST_F(AlarmEntry, ModeKeyRightAfterGoingBackKeepsTheDeviceClock) {
  v.PowerOn();
  keys().Mode(kModeAlarmEntry);
  // The start at 10:00:30 plus 3 min 0.5 s gives 10:03:30.5, and the one-second wait of "OK" makes
  // it 10:03:31.5. The half second keeps the check clear of the change from one second to the
  // next.
  v.AdvanceBy(3 * 60000 + 500);
  keys().Ok();  // back to alarm mode at 10:03:31.5
  keys().Mode(kModeClock);
  EXPECT_EQ(v.Row0(), "   10:03:31   15.12.2026");
  EXPECT_EQ(FormatRow0(0, DecodeCivilTime(d().Clock().DeviceTime())), "   10:03:31   15.12.2026");
}

}  // namespace
}  // namespace tempolaris::testing
