// A year of device time with 24 daily alarms, random suspends, PC clock steps,
// both daylight-saving changes, mode changes and acknowledgements: every
// alarm minute that came in alarm mode rings once, rings late, or is
// reported missed; none rings twice on a date and none is dropped in silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

constexpr int kDays = 366;
constexpr int kAlarms = 24;
constexpr std::int64_t kSecond = kMsPerSecond;
constexpr std::int64_t kLongestSuspend = 10 * kMsPerHour;
constexpr std::int64_t kLargestClockStep = 3 * kMsPerHour;
constexpr std::int64_t kMeanActionGap = 2 * kMsPerHour;
// Late alarms wait behind the ones ringing before them.
constexpr std::int64_t kQueueSlackMinutes = 3;
// The hour skipped at the start of daylight saving rings at its end.
constexpr std::int64_t kSkippedHourMinutes = 60;
// Older than this, an occurrence a ring is matched to was dropped long before.
constexpr std::int64_t kAllowedLateMinutes = 2 * 60;
constexpr int kFailuresShown = 10;
constexpr std::int64_t kFirstStart = kFirstStartSecond * kSecond;
constexpr std::int64_t kLastStart = kLastStartSecond * kSecond;

struct Occurrence {
  bool came = false;
  bool missed = false;
  // Its minute came again after the report, as a clock set back brings it.
  bool came_again = false;
  int rang = 0;
};

// Watches the device after every event and keeps the books per alarm minute
// and device date.
class AlarmBooks {
 public:
  AlarmBooks(VirtualDevice& v, std::set<std::int32_t> minutes, std::int64_t dst_start_day)
      : v_(v), minutes_(std::move(minutes)), dst_start_day_(dst_start_day) {}

  void Start() { last_time_ = Dev().Clock().DeviceTime; }

  // Returns true when an alarm started in this event.
  bool Observe() {
    const DeviceTimeMs now = Dev().Clock().DeviceTime;
    if (Dev().Editors().Modus == kModeAlarm && now != last_time_) {
      // Set back, the clock came to where it landed: the tick that took the
      // PC time tests that second at once.
      MarkCame(now > last_time_ ? last_time_ : now - 1, now);
    }
    last_time_ = now;
    ReadNotices(now);
    const int starts = v_.window.brought_to_front + v_.window.restored;
    const bool started = starts > starts_seen_;
    for (; starts_seen_ < starts; ++starts_seen_) {
      BookRing(now);
    }
    return started;
  }

  void CheckNothingDropped() {
    for (const auto& [key, o] : book_) {
      if (o.came && o.rang == 0 && !o.missed) {
        Fail("dropped in silence", key.first, key.second, last_time_);
      }
    }
  }
  int Rings() const { return rings_; }
  int Late() const { return late_; }
  int Missed() const { return missed_; }

 private:
  using Key = std::pair<std::int32_t, std::int64_t>;  // minute of day, device day

  Device& Dev() { return *v_.device; }

  // Every alarm whose second 1 or 2, when the tick can start it, lies in (from, to].
  void MarkCame(DeviceTimeMs from, DeviceTimeMs to) {
    const std::int64_t first = (from - kLastStart) / kMsPerMinute + 1;
    const std::int64_t last = (to - kFirstStart) / kMsPerMinute;
    for (std::int64_t minute = first; minute <= last; ++minute) {
      const auto m = static_cast<std::int32_t>(minute % (kMsPerDay / kMsPerMinute));
      if (minutes_.count(m) != 0) {
        Occurrence& o = book_[{m, minute * kMsPerMinute / kMsPerDay}];
        o.came_again = o.missed;
        o.came = true;
      }
    }
  }

  void BookRing(DeviceTimeMs now) {
    ++rings_;
    const std::int32_t m = Dev().Alarms().AlarmTable[Dev().Alarms().RingingAlarm].TimeSort;
    // The latest date whose minute came and did not ring yet; one that came
    // again after its report may still ring once. An older date left open is
    // caught as dropped at the end.
    for (const bool after_report : {false, true}) {
      for (auto it = book_.rbegin(); it != book_.rend(); ++it) {
        auto& [key, o] = *it;
        if (key.first != m || !o.came || o.rang != 0 || o.missed != after_report ||
            o.came_again != after_report) {
          continue;
        }
        if (LateMinutes(key, now) > kAllowedLateMinutes) {
          break;
        }
        ++o.rang;
        CheckLateness(key, now);
        return;
      }
    }
    Fail("rang twice, before its minute or hours late", m, now / kMsPerDay, now);
  }

  void CheckLateness(const Key& key, DeviceTimeMs now) {
    const std::int64_t late = LateMinutes(key, now);
    if (late > 0) {
      ++late_;
    }
    std::int64_t allowed = kLateAlarmWindowMinutes + kQueueSlackMinutes;
    static_assert(kLateAlarmWindowMinutes + kQueueSlackMinutes + kSkippedHourMinutes <=
                  kAllowedLateMinutes);
    if (key.second == dst_start_day_) {
      allowed += kSkippedHourMinutes;
    }
    if (late > allowed) {
      Fail("rang " + std::to_string(late) + " minutes late", key.first, key.second, now);
    }
  }

  static std::int64_t LateMinutes(const Key& key, DeviceTimeMs now) {
    return now / kMsPerMinute - (key.second * kMsPerDay + key.first * kMsPerMinute) / kMsPerMinute;
  }

  void ReadNotices(DeviceTimeMs now) {
    for (; notices_seen_ < v_.notifications.shown.size(); ++notices_seen_) {
      std::istringstream lines(v_.notifications.shown[notices_seen_].body);
      for (std::string line; std::getline(lines, line);) {
        BookMissed(line, now);
      }
    }
  }

  // "HH:MM text" for today, "DD.MM.YYYY HH:MM text" for another date.
  void BookMissed(const std::string& line, DeviceTimeMs now) {
    std::int64_t day = now / kMsPerDay;
    std::size_t at = 0;
    if (line.size() > 10 && line[2] == '.') {
      DeviceTimeMs date = 0;
      EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(std::stoi(line.substr(6, 4))),
                                static_cast<std::uint16_t>(std::stoi(line.substr(3, 2))),
                                static_cast<std::uint16_t>(std::stoi(line.substr(0, 2)))},
                      date);
      day = date / kMsPerDay;
      at = 11;
    }
    const std::int32_t m = std::stoi(line.substr(at, 2)) * 60 + std::stoi(line.substr(at + 3, 2));
    Occurrence& o = book_[{m, day}];
    ++missed_;
    if (!o.came || o.rang > 0 || o.missed) {
      Fail("reported without cause", m, day, now);
    }
    if (LateMinutes({m, day}, now) <= kLateAlarmWindowMinutes) {
      Fail("reported though within the window", m, day, now);
    }
    o.missed = true;
  }

  void Fail(const std::string& what, std::int32_t minute, std::int64_t day, DeviceTimeMs now) {
    if (++failures_ > kFailuresShown) {
      return;
    }
    const CivilTime t = DecodeCivilTime(now);
    const CivilTime d = DecodeCivilTime(day * kMsPerDay);
    ADD_FAILURE() << "alarm " << minute / 60 << ":" << minute % 60 << " of " << d.day << "."
                  << d.month << "." << d.year << ": " << what << " (device time " << t.day << "."
                  << t.month << ". " << t.hour << ":" << t.minute << ":" << t.second << ")";
  }

  VirtualDevice& v_;
  const std::set<std::int32_t> minutes_;
  const std::int64_t dst_start_day_;
  std::map<Key, Occurrence> book_;
  DeviceTimeMs last_time_ = 0;
  int starts_seen_ = 0;
  std::size_t notices_seen_ = 0;
  int rings_ = 0, late_ = 0, missed_ = 0, failures_ = 0;
};

constexpr std::uint32_t kDefaultYearSeed = 842002836;

std::uint32_t Seed() {
  if (const char* given = std::getenv("TEMPOLARIS_YEAR_SEED")) {
    return static_cast<std::uint32_t>(std::stoul(given));
  }
  // A fixed year by default, so that a landing never depends on the draw;
  // TEMPOLARIS_YEAR_SEED runs any other.
  return kDefaultYearSeed;
}

// Seconds to hours, spread evenly over the orders of magnitude.
std::int64_t LogUniform(std::mt19937& rng, std::int64_t low, std::int64_t high) {
  std::uniform_real_distribution<double> exponent(std::log(double(low)), std::log(double(high)));
  return static_cast<std::int64_t>(std::exp(exponent(rng)));
}

TEST(SimulatedYear, EveryAlarmRingsOnceRingsLateOrIsReportedMissed) {
  const std::uint32_t seed = Seed();
  SCOPED_TRACE("seed " + std::to_string(seed) + " (TEMPOLARIS_YEAR_SEED repeats it)");
  std::mt19937 rng(seed);
  ScopedTimeZone zone("Europe/Berlin");

  VirtualDevice v;
  v.clock.FollowLocalZone(CivilTime{2026, 1, 1, 0, 0, 0, 0});
  v.memory_settings.params.StartOpt1 = 1;
  v.memory_settings.params.StartOpt2 = 1;
  std::set<std::int32_t> minutes;
  std::uniform_int_distribution<int> minute_of_day(0, 24 * 60 - 1), channel(1, 4), text(0, 24);
  while (minutes.size() < kAlarms) {
    minutes.insert(minute_of_day(rng));
  }
  int slot = 1;
  for (const std::int32_t m : minutes) {
    v.memory_settings.table[slot++] = SetAlarm(m / 60, m % 60, channel(rng), text(rng));
  }
  DeviceTimeMs dst_start = 0;
  EncodeCivilTime(CivilTime{2026, 3, 29}, dst_start);
  AlarmBooks books(v, minutes, dst_start / kMsPerDay);

  std::bernoulli_distribution coin(0.5);
  v.scheduler.SetHandler([&](TimerId id, std::int64_t due) {
    v.device->OnTimer(id, due);
    if (books.Observe() && coin(rng)) {
      // Acknowledged by hand now and then, else by itself.
      const std::int64_t after = std::uniform_int_distribution<std::int64_t>(1, 20)(rng) * kSecond;
      v.At(v.scheduler.Now() + after, [&] {
        v.device->BitBtn_QuittierungClick();
        books.Observe();
      });
    }
  });
  v.PowerOn();
  books.Start();

  Device& d = *v.device;
  std::exponential_distribution<double> gap(1.0 / kMeanActionGap);
  std::discrete_distribution<int> action({40, 15, 15, 30});
  const std::int64_t end = kDays * kMsPerDay;
  while (v.scheduler.Now() < end) {
    v.AdvanceBy(static_cast<std::int64_t>(gap(rng)) + 1);
    switch (action(rng)) {
      case 0:  // a suspend
        v.scheduler.Stall(LogUniform(rng, kSecond, kLongestSuspend));
        break;
      case 1: {  // the PC clock set on or back
        const std::int64_t step = LogUniform(rng, kMsPerMinute, kLargestClockStep);
        v.clock.StepPcClock(coin(rng) ? step : -step);
        break;
      }
      case 2:  // a mode change, while nothing rings
        if (!d.Alarms().AlarmRinging) {
          d.SpeedButton_Uhr_ModusClick(d.Editors().Modus == kModeAlarm && coin(rng) ? kModeClock
                                                                          : kModeAlarm);
        }
        break;
      default:  // a stray press of "Alarm Quittieren"
        d.BitBtn_QuittierungClick();
        break;
    }
    books.Observe();
  }
  // Back in alarm mode for the last alarms waiting their turn.
  if (d.Editors().Modus != kModeAlarm && !d.Alarms().AlarmRinging) {
    d.SpeedButton_Uhr_ModusClick(kModeAlarm);
  }
  v.AdvanceBy(kMsPerHour);
  books.Observe();
  books.CheckNothingDropped();
  EXPECT_GT(books.Late(), 0) << "the year holds late alarms";
  EXPECT_GT(books.Missed(), 0) << "and missed ones";
  std::cout << "[ year     ] seed " << seed << ": " << books.Rings() << " rings, " << books.Late()
            << " late, " << books.Missed() << " missed\n";
}

}  // namespace
}  // namespace tempolaris::testing
