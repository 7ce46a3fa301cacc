// The alarm book on its own: no device, no platform, only its operations and
// the moments they are asked at.
#include "core/alarms/alarm_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tempolaris::testing {
namespace {

constexpr std::int64_t kDay = 733000;

AlarmMoment At(int hour, int minute, int second, std::int64_t day = kDay) {
  const std::int32_t minute_of_day = hour * 60 + minute;
  return AlarmMoment{minute_of_day, static_cast<std::uint16_t>(second),
                     day * kMinutesPerDay + minute_of_day, day};
}

TAlarmRecord Alarm(int hour, int minute, int channel = 1) {
  TAlarmRecord r = kInitialAlarmRecord;
  r.TimeSort = hour * 60 + minute;
  r.Hour = static_cast<std::uint16_t>(hour);
  r.Minute = static_cast<std::uint16_t>(minute);
  r.Channel = static_cast<std::uint16_t>(channel);
  r.TextIndex = 1;
  r.IsSet = 1;
  return r;
}

// The fields a save writes, compared record by record.
bool SameTable(const AlarmTableArray& a, const AlarmTableArray& b) {
  for (int i = 1; i <= kAlarmSlots; ++i) {
    const TAlarmRecord &x = a[i], &y = b[i];
    if (x.TimeSort != y.TimeSort || x.Active != y.Active || x.Channel != y.Channel ||
        x.Hour != y.Hour || x.Minute != y.Minute || x.TextIndex != y.TextIndex ||
        x.Triggered != y.Triggered || x.IsSet != y.IsSet || x.HandAckCount != y.HandAckCount ||
        x.AutoAckCount != y.AutoAckCount) {
      return false;
    }
  }
  return true;
}

AlarmBook BookOf(const std::vector<TAlarmRecord>& alarms, std::uint8_t table_size = kAlarmSlots) {
  AlarmTableArray table;
  table.fill(kInitialAlarmRecord);
  for (std::size_t i = 0; i < alarms.size(); ++i) {
    table[i + 1] = alarms[i];
  }
  AlarmBook book;
  book.TakeStoredTable(table, AlarmDateArray{}, table_size);
  return book;
}

TEST(AlarmMoment, TakesTheMinuteSecondAndDateOfADeviceTime) {
  const DeviceTimeMs t = kDay * kMsPerDay + 10 * kMsPerHour + 2 * kMsPerMinute + 1500;
  const AlarmMoment m = AlarmMoment::At(t);
  EXPECT_EQ(m.minute_of_day, 10 * 60 + 2);
  EXPECT_EQ(m.second, 1);
  EXPECT_EQ(m.day, kDay);
  EXPECT_EQ(m.minute, At(10, 2, 0).minute);
}

// The start repairs what it read: what cannot be an alarm is dropped and
// returned, the rest sorted and counted.
TEST(AlarmBook, StartRepairsSortsAndCounts) {
  TAlarmRecord bad_hour = Alarm(7, 0);
  bad_hour.Hour = 24;
  TAlarmRecord stale = Alarm(6, 30, 2);
  stale.Triggered = 1;
  stale.TimeSort = 99;  // disagrees with its time
  stale.TextIndex = 200;
  AlarmTableArray table;
  table.fill(kInitialAlarmRecord);
  table[1] = Alarm(22, 0);
  table[2] = bad_hour;
  table[3] = stale;
  AlarmBook book;
  const std::vector<TAlarmRecord> dropped = book.TakeStoredTable(table, AlarmDateArray{}, 24);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].Hour, 24);
  EXPECT_EQ(book.AlarmCount(), 2);
  EXPECT_EQ(book.AlarmTable()[1].TimeSort, 6 * 60 + 30);
  EXPECT_EQ(book.AlarmTable()[1].Triggered, 0);
  EXPECT_EQ(book.AlarmTable()[1].TextIndex, 0);
  EXPECT_EQ(book.AlarmTable()[2].TimeSort, 22 * 60);
  EXPECT_TRUE(SameTable(book.StoredTable(), book.AlarmTable())) << "what was read is stored";
}

// The count and the next alarm follow every change of the records, whatever
// key made it.
TEST(AlarmBook, CountAndNextFollowEveryChange) {
  AlarmBook book = BookOf({Alarm(7, 0), Alarm(12, 0), Alarm(22, 0)});
  const AlarmMoment ten = At(10, 0, 30);
  book.ChooseNext(ten);
  struct Step {
    const char* what;
    std::uint8_t count, next;
  };
  std::vector<Step> seen;
  const auto note = [&](const char* what) {
    seen.push_back({what, book.AlarmCount(), book.NextAlarm()});
  };
  note("chosen at 10:00");
  book.Propose(4, 11, 0);
  book.SetField(4, AlarmField::Text, 2);
  note("proposed 11:00, not yet stored");
  book.Store(4, ten);
  note("11:00 stored");
  book.Delete(2, ten);  // 11:00 sorted into slot 2
  note("11:00 deleted");
  book.SetField(2, AlarmField::Hour, 9);
  note("12:00 moved to 09:00, unconfirmed");
  book.PutBackUnconfirmed(ten);
  note("put back");
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected = {{3, 2}, {3, 2}, {4, 2},
                                                                       {3, 2}, {3, 2}, {3, 2}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].count, expected[i].first) << seen[i].what;
    EXPECT_EQ(seen[i].next, expected[i].second) << seen[i].what;
  }
  EXPECT_EQ(book.AlarmTable()[2].Hour, 12) << "the put back record is the stored one";
  EXPECT_TRUE(SameTable(book.ConfirmedTable(), book.AlarmTable()));
}

// From a start second on the minute's alarm can no longer start: the next
// one is chosen; what rang today waits for tomorrow.
TEST(AlarmBook, NextAlarmFromTheMomentAskedAt) {
  struct Case {
    const char* what;
    AlarmMoment now;
    bool first_rang_today;
    std::uint8_t next;
  };
  const Case cases[] = {
      {"before the first", At(6, 0, 0), false, 1},
      {"its minute, first start second", At(7, 0, 1), false, 1},
      {"its minute, last start second", At(7, 0, 2), false, 2},
      {"rang today", At(6, 0, 0), true, 2},
      {"after the last: tomorrow's first", At(23, 0, 0), false, 1},
  };
  for (const Case& c : cases) {
    AlarmBook book = BookOf({Alarm(7, 0), Alarm(12, 0)});
    if (c.first_rang_today) {
      book.Start(1, c.now.day, 2, At(7, 0, 1, c.now.day));
      book.Acknowledge(c.now);
    }
    book.ChooseNext(c.now);
    EXPECT_EQ(book.NextAlarm(), c.next) << c.what;
  }
}

// One trace letter per operation: '.' a silent step, 'T' a step with a tone,
// 'X' the last step (a tone when 'Y'), 'v' a step whose record went, 'i' a
// step with nothing ringing, 'A' an acknowledgement, 'n' one with nothing
// to acknowledge, 'D' the record deleted, 'E' the sequence ended without a
// count, as the device ends one whose record went.
TEST(AlarmBook, ToneStepsAndAcknowledgements) {
  struct Case {
    const char* what;
    std::int32_t tones;
    bool restart_phase;
    const char* ops;  // s: step, a: acknowledge, d: delete the record, e: end
    const char* trace;
    std::uint16_t hand, automatic;
  };
  const Case cases[] = {
      {"by itself after its tones", 4, false, "ssssa", ".T.YA", 0, 1},
      {"by hand", 6, false, "ssa", ".TA", 1, 0},
      {"a finished edit starts on a tone", 4, true, "ssssa", "T.TXA", 0, 1},
      {"nothing left after the key", 6, false, "saas", ".Anv", 1, 0},
      {"its record deleted meanwhile", 6, false, "sdsea", ".DvEn", 0, 0},
      {"nothing rings", 6, false, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    AlarmBook book = BookOf({Alarm(10, 2, 2)});
    if (c.restart_phase) {
      book.RestartTonePhase();
    }
    const AlarmMoment start = At(10, 2, 1);
    book.Start(1, kDay, c.tones, start);
    EXPECT_TRUE(book.AlarmRinging()) << c.what;
    EXPECT_EQ(book.RingingAlarm(), 1) << c.what;
    std::string trace;
    for (const char* op = c.ops; *op != '\0'; ++op) {
      if (*op == 'd') {
        book.Delete(1, start);
        trace += 'D';
      } else if (*op == 'e') {
        book.EndOutsideAlarmMode(false);
        trace += 'E';
      } else if (*op == 'a') {
        trace += book.Acknowledge(start) ? 'A' : 'n';
        book.SelfAcknowledged();
      } else {
        const AlarmBook::Tone tone = book.StepTone();
        switch (tone.step) {
          case AlarmBook::ToneStep::Idle:
            trace += 'i';
            break;
          case AlarmBook::ToneStep::Vanished:
            trace += 'v';
            break;
          case AlarmBook::ToneStep::Continues:
            trace += tone.sounds ? 'T' : '.';
            break;
          case AlarmBook::ToneStep::Exhausted:
            trace += tone.sounds ? 'Y' : 'X';
            EXPECT_TRUE(book.AutoAcknowledging()) << c.what;
            break;
        }
      }
    }
    EXPECT_EQ(trace, c.trace) << c.what;
    const TAlarmRecord& r = book.Record(1);
    EXPECT_EQ(r.HandAckCount, c.hand) << c.what;
    EXPECT_EQ(r.AutoAckCount, c.automatic) << c.what;
  }
}

TEST(AlarmBook, EndedOutsideAlarmModeByItselfCountsAndChoosesNothing) {
  AlarmBook book = BookOf({Alarm(10, 2, 3), Alarm(11, 0)});
  book.ChooseNext(At(10, 1, 0));
  book.Start(1, kDay, 2, At(10, 2, 1));
  const TAlarmRecord r = book.EndOutsideAlarmMode(true);
  EXPECT_EQ(r.Channel, 3);
  EXPECT_FALSE(book.AlarmRinging());
  EXPECT_EQ(book.Record(1).Triggered, 0);
  EXPECT_EQ(book.Record(1).HandAckCount, 1)
      << "counted as it counts outside the self-acknowledgement";
  EXPECT_EQ(book.NextAlarm(), 1) << "the next alarm is left as it was";
}

// A waiting alarm and the ringing one follow their records through a sort;
// the waiting one starts once the ringing one is acknowledged.
TEST(AlarmBook, SortingKeepsTheRingingAndTheWaitingAlarm) {
  struct Case {
    const char* what;
    int new_hour;
    std::uint8_t ringing_after, waiting_after;
  };
  const Case cases[] = {
      {"stored before both: the sort keeps no order of equal keys", 9, 3, 2},
      {"stored after both", 11, 1, 2},
  };
  for (const Case& c : cases) {
    AlarmBook book = BookOf({Alarm(10, 2, 1), Alarm(10, 2, 2)});
    const AlarmMoment due = At(10, 2, 1);
    book.ChooseNext(At(10, 1, 0));
    ASSERT_TRUE(book.MayStart(book.NextAlarm(), due)) << c.what;
    book.Start(book.NextAlarm(), kDay, 4, due);
    book.RememberDueNow(due);
    ASSERT_TRUE(book.Waiting(2)) << c.what;
    EXPECT_FALSE(book.MayStart(2, due)) << "nothing starts while one rings";

    book.Propose(3, static_cast<std::uint16_t>(c.new_hour), 0);
    book.SetField(3, AlarmField::Text, 1);
    book.Store(3, due);
    EXPECT_EQ(book.RingingAlarm(), c.ringing_after) << c.what;
    EXPECT_EQ(book.Record(book.RingingAlarm()).Channel, 1) << c.what;
    EXPECT_TRUE(book.Waiting(c.waiting_after)) << c.what;
    EXPECT_FALSE(book.TakeWaiting(true)) << "none starts while one rings: " << c.what;

    ASSERT_TRUE(book.Acknowledge(due)) << c.what;
    const std::optional<AlarmBook::WaitingAlarm> next = book.TakeWaiting(true);
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->slot, c.waiting_after) << c.what;
    EXPECT_EQ(book.NextAlarm(), c.waiting_after) << c.what;
    EXPECT_EQ(book.Record(next->slot).Channel, 2) << c.what;
  }
}

TEST(AlarmBook, WaitingAlarmsGoOutsideAlarmModeOrWhenTooLate) {
  AlarmBook book = BookOf({Alarm(10, 0), Alarm(10, 5), Alarm(10, 9)});
  book.Start(1, kDay, 4, At(10, 0, 1));
  book.Wait(2, kDay);
  book.Wait(2, kDay);
  book.Wait(1, kDay);  // rings already
  book.Wait(3, kDay);
  const std::vector<AlarmBook::WaitingAlarm> dropped =
      book.DropWaiting([](const TAlarmRecord& r, std::int64_t) { return r.Minute == 5; });
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].slot, 2);
  EXPECT_TRUE(book.Waiting(3));
  book.Acknowledge(At(10, 0, 30));
  EXPECT_FALSE(book.TakeWaiting(false)) << "outside alarm mode it is dropped";
  EXPECT_FALSE(book.Waiting(3));
}

// A refused save of the overview's counters puts back both tables; the flags
// that changed since stay.
TEST(AlarmBook, ARefusedCountersSavePutsBack) {
  AlarmBook book = BookOf({Alarm(7, 0), Alarm(12, 0)});
  AlarmTableArray edited = book.AlarmTable();
  edited[1].HandAckCount = 5;
  edited[2].AutoAckCount = 7;
  const AlarmTableArray before = book.AlarmTable();
  const AlarmBook::CountersUndo undo = book.TakeAckCounters(edited);
  EXPECT_EQ(book.AlarmTable()[1].HandAckCount, 5);
  EXPECT_EQ(book.StoredTable()[2].AutoAckCount, 7) << "the stored table is what is written";
  book.PutBack(undo);
  EXPECT_TRUE(SameTable(book.AlarmTable(), before));
  EXPECT_TRUE(SameTable(book.StoredTable(), before));
}

// Alarm entry changes a stored record in place: a save before "OK" writes
// what it was, and the ringing alarm's counts go to where it was stored.
TEST(AlarmBook, ASaveWritesOnlyWhatWasConfirmed) {
  AlarmBook book = BookOf({Alarm(7, 0), Alarm(12, 0)});
  book.SetField(2, AlarmField::Hour, 6);
  EXPECT_EQ(book.AlarmTable()[2].Hour, 6);
  EXPECT_EQ(book.ConfirmedTable()[2].Hour, 12);
  book.Start(1, kDay, 2, At(7, 0, 1));
  book.Acknowledge(At(7, 0, 5));
  ASSERT_TRUE(book.TakeRingingIntoStored());
  EXPECT_EQ(book.StoredTable()[1].HandAckCount, 1);
  EXPECT_EQ(book.StoredTable()[2].Hour, 12);
  EXPECT_EQ(book.StoredDates()[1].rang, kDay);
}

TEST(AlarmBook, AFreshRecordLeftUnstoredGoesBackBehindTheStoredOnes) {
  AlarmBook book = BookOf({Alarm(7, 0)});
  book.Propose(2, 6, 0);
  book.SetField(2, AlarmField::Minute, 30);
  EXPECT_EQ(book.Record(2).TimeSort, 6 * 60 + 30);
  book.AbandonFresh(2);
  EXPECT_EQ(book.Record(2).TimeSort, kRepairedTimeSort) << "the key it had before";
  EXPECT_EQ(book.AlarmCount(), 1);
  EXPECT_EQ(book.FirstFreeRecord(), 2);
}

}  // namespace
}  // namespace tempolaris::testing
