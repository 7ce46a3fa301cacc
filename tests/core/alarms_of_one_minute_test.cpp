// Two alarms of one minute, as a hand-edited file can hold them: both ring,
// the second behind the first, and each keeps its own dates, so neither is
// saved as rung before it rang nor reported for the other.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

constexpr int kMorgenpillen = 1;
constexpr int kBlutdruck = 2;
// Long enough for any sequence to end by itself.
constexpr std::int64_t kSequenceEnd = 30 * 1000;

// Alarm mode from 10:00:30, "Morgenpillen" in slot 1 and "Blutdruck" in slot
// 2, both at 10:30.
class AlarmsOfOneMinute : public RunningDevice {
 protected:
  static void Seed(MemorySettings& settings) {
    settings.params.Stundengong = 0;
    settings.params.StartOpt1 = settings.params.StartOpt2 = 1;
    settings.texts[kMorgenpillen] = "Morgenpillen";
    settings.texts[kBlutdruck] = "Blutdruck";
    settings.table[1] = SetAlarm(10, 30, 2, kMorgenpillen);
    settings.table[2] = SetAlarm(10, 30, 3, kBlutdruck);
  }
  void SetUp() override { Seed(v.memory_settings); }

  static std::vector<std::string> RingingTexts(const VirtualDevice& dev) {
    std::vector<std::string> texts;
    for (const Notice& n : dev.notifications.ringing) {
      texts.push_back(n.body);
    }
    return texts;
  }
  // The date the file says the alarm with this text rang on.
  static std::optional<std::int64_t> SavedRang(const MemorySettings& settings, int text) {
    for (const auto& [slot, r] : settings.table) {
      if (r.IsSet && r.TextIndex == text) {
        return settings.dates[slot].rang;
      }
    }
    return std::nullopt;
  }
  static int Rings(const Device& d, int text) {
    for (int i = 1; i <= kAlarmSlots; ++i) {
      const TAlarmRecord& r = d.Alarms().AlarmTable()[i];
      if (r.IsSet && r.TextIndex == text) {
        return r.AutoAckCount + r.HandAckCount + (r.Triggered ? 1 : 0);
      }
    }
    return -1;
  }
};

// However the first ends, the second rings after it, and the file marks each
// as rung only once it has started.
TEST_F(AlarmsOfOneMinute, BothRingOneAfterTheOther) {
  struct Case {
    const char* how;
    std::int64_t acknowledged;  // 0: the first ends by itself
  };
  const Case cases[] = {
      {"acknowledged before the last start second", At(10, 30, 1) + 500},
      {"acknowledged while the minute goes on", At(10, 30, 10)},
      {"ending by itself", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    VirtualDevice dev;
    Seed(dev.memory_settings);
    dev.PowerOn();
    const Device& d = *dev.device;
    const std::int64_t day = d.Clock().Today();
    dev.AdvanceBy(At(10, 30, 1));
    ASSERT_TRUE(d.Alarms().AlarmRinging());
    EXPECT_EQ(RingingTexts(dev), std::vector<std::string>{"Morgenpillen"});
    EXPECT_EQ(SavedRang(dev.memory_settings, kMorgenpillen), day);
    EXPECT_EQ(SavedRang(dev.memory_settings, kBlutdruck), std::nullopt) << "it has not rung";
    if (c.acknowledged != 0) {
      dev.AdvanceBy(c.acknowledged - dev.scheduler.Now());
      dev.device->BitBtn_QuittierungClick();
    }
    dev.AdvanceBy(kSequenceEnd);
    EXPECT_EQ(RingingTexts(dev), (std::vector<std::string>{"Morgenpillen", "Blutdruck"}));
    EXPECT_EQ(SavedRang(dev.memory_settings, kBlutdruck), day);
    dev.AdvanceBy(kSequenceEnd);
    EXPECT_FALSE(d.Alarms().AlarmRinging());
    EXPECT_EQ(Rings(d, kMorgenpillen), 1);
    EXPECT_EQ(Rings(d, kBlutdruck), 1);
    EXPECT_EQ(dev.sound.Plays("RSOUND3").empty(), false) << "the second's own channel sound";
  }
}

// An alarm of another minute that fell due meanwhile waits behind both.
TEST_F(AlarmsOfOneMinute, AnAlarmDueWhileBothRingWaitsItsTurn) {
  v.memory_settings.table[3] = SetAlarm(10, 31, 1, 3);
  v.memory_settings.texts[3] = "Tee";
  v.PowerOn();
  RunUntil(At(10, 30, 1));
  v.AdvanceBy(3 * kSequenceEnd);
  EXPECT_EQ(RingingTexts(v), (std::vector<std::string>{"Morgenpillen", "Blutdruck", "Tee"}));
}

// A suspend over the pair rings both late within half an hour, else reports
// both in one notice.
TEST_F(AlarmsOfOneMinute, ASuspendOverBothRingsBothLateOrReportsBoth) {
  struct Case {
    const char* how;
    int wake_hour, wake_minute;
    std::vector<std::string> rung;
    std::string report;  // empty for none
  };
  const Case cases[] = {
      {"late", 10, 40, {"Morgenpillen", "Blutdruck"}, ""},
      {"missed", 11, 10, {}, "10:30 Morgenpillen\n10:30 Blutdruck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    VirtualDevice dev;
    Seed(dev.memory_settings);
    dev.PowerOn();
    dev.AdvanceBy(At(10, 29, 50));
    dev.scheduler.Stall(At(c.wake_hour, c.wake_minute, 0) - dev.scheduler.Now());
    dev.AdvanceBy(2 * kSequenceEnd);
    EXPECT_EQ(RingingTexts(dev), c.rung);
    if (c.report.empty()) {
      EXPECT_TRUE(dev.notifications.shown.empty());
    } else {
      ASSERT_EQ(dev.notifications.shown.size(), 1u);
      EXPECT_EQ(dev.notifications.shown[0].summary, "Alarme verpasst: PC im Ruhezustand");
      EXPECT_EQ(dev.notifications.shown[0].body, c.report);
    }
  }
}

// Between runs each alarm of the pair is known by its own dates: a run ended
// while the first rang reports the second, which never rang, and only it.
TEST_F(AlarmsOfOneMinute, BetweenRunsEachIsReportedByWhatItDid) {
  struct Case {
    const char* how;
    std::int64_t killed;
    std::string report;
  };
  const Case cases[] = {
      {"ended before both", At(10, 20, 0), "10:30 Morgenpillen\n10:30 Blutdruck"},
      {"killed while the first rang", At(10, 30, 10), "10:30 Blutdruck"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    VirtualDevice first;
    Seed(first.memory_settings);
    first.PowerOn();
    first.AdvanceBy(c.killed);
    VirtualDevice next(CivilTime{2026, 12, 15, 14, 0, 0, 250}, &first.memory_settings);
    next.PowerOn();
    ASSERT_EQ(next.notifications.shown.size(), 1u);
    EXPECT_EQ(next.notifications.shown[0].body, c.report);
    next.AdvanceBy(kSequenceEnd);
    EXPECT_TRUE(next.notifications.ringing.empty()) << "reported, never rung";

    VirtualDevice third(CivilTime{2026, 12, 15, 14, 10, 0, 250}, &first.memory_settings);
    third.PowerOn();
    EXPECT_TRUE(third.notifications.shown.empty()) << "each reported once";
  }
}

}  // namespace
}  // namespace tempolaris::testing
