// A year of device time with 24 daily alarms, random suspends, PC clock steps,
// both daylight-saving changes, mode changes and acknowledgements: every
// alarm minute that came in alarm mode rings once, rings late, or is
// reported missed; none rings twice on a date and none is dropped in silence.
// The books are kept from outside, as a user would keep them: the time row 0
// shows, the ringing and missed-alarm notices, the tones heard, and what the
// settings file holds once the program has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device_fixture.h"

namespace tempolaris::testing {
namespace {

constexpr int kDays = 366;
constexpr int kAlarms = 24;
constexpr std::int64_t kSecond = kMsPerSecond;
constexpr std::int64_t kLongestSuspend = 10 * kMsPerHour;
constexpr std::int64_t kLargestClockStep = 3 * kMsPerHour;
constexpr std::int64_t kMeanActionGap = 2 * kMsPerHour;
// A sequence by itself: two steps of 900 ms per tone, a tone every second step.
constexpr int kTonesPerSequence = kDefaultParameters.AnzAutoQuit;
constexpr std::int64_t kToneStepMs = 900;
// The hour skipped at the start of daylight saving rings at its end.
constexpr std::int64_t kSkippedHourMinutes = 60;
// The device counts lateness in whole minutes, and the books read the clock
// at the tick after the event: each may add a minute.
constexpr std::int64_t kRoundingMinutes = 2;
// Acknowledged by hand no sooner than this after the start, so that the
// first tone, at the second step at the latest, is heard.
constexpr std::int64_t kEarliestHandAck = 2 * kSecond;
constexpr std::int64_t kLatestHandAck = 20 * kSecond;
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

// One alarm ringing, from its notice to its end, on the elapsed clock.
struct Ring {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = -1;  // still ringing
  std::int32_t minute = 0;
  // How long the device had already been ringing others when it started.
  std::int64_t queued_ms = 0;
  bool ended_by_key = false;
  int tones = 0;
};

// "HH:MM" at a position of a text.
std::int32_t MinuteAt(const std::string& text, std::size_t at) {
  return std::stoi(text.substr(at, 2)) * 60 + std::stoi(text.substr(at + 3, 2));
}

int Digits(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Keeps the books per alarm minute and device date from what the device
// shows, sounds and reports, after every event.
class AlarmBooks {
 public:
  AlarmBooks(VirtualDevice& v, std::map<std::int32_t, int> channels, std::int64_t dst_start_day)
      : v_(v), channels_(std::move(channels)), dst_start_day_(dst_start_day) {}

  void Start() { last_time_ = ShownTime(); }

  // After every event; tick: the event was the clock tick, which writes row 0.
  // Returns true when an alarm started in it.
  bool Observe(bool tick, bool alarm_mode) {
    const bool started = FollowRingingNotices();
    if (!tick) {
      return started;
    }
    const DeviceTimeMs now = ShownTime();
    if (alarm_mode && now != last_time_) {
      // Set back, the clock came to where it landed: the tick that took the
      // PC time tests that second at once.
      MarkCame(now > last_time_ ? last_time_ : now - kSecond, now);
    }
    last_time_ = now;
    ReadMissedNotices(now);
    for (const std::size_t ring : unbooked_) {
      BookRing(rings_[ring], now);
    }
    unbooked_.clear();
    return started;
  }

  // Just before "Alarm Quittieren" is pressed.
  void KeyPressed() {
    if (v_.notifications.ringing_up && RingOpen()) {
      rings_.back().ended_by_key = true;
      ++hand_acks_[rings_.back().minute];
    }
  }

  void CheckNothingDropped() {
    for (const auto& [key, o] : book_) {
      if (o.came && o.rang == 0 && !o.missed) {
        Fail("dropped in silence", key.first, key.second, last_time_);
      }
    }
  }

  // Every alarm tone belongs to a ringing alarm and is its channel's sound; a
  // sequence that ends by itself sounds all its tones, and one ended by the
  // key has sounded at least one unless the key came before the second step.
  void CheckWhatWasHeard() {
    for (const SoundEvent& e : v_.sound.events) {
      if (e.what.rfind("RSOUND", 0) != 0) {
        continue;
      }
      const auto after =
          std::upper_bound(rings_.begin(), rings_.end(), e.at_ms,
                           [](std::int64_t at, const Ring& ring) { return at <= ring.start_ms; });
      if (after == rings_.begin() ||
          (std::prev(after)->end_ms >= 0 && e.at_ms > std::prev(after)->end_ms)) {
        FailAt("a tone while no alarm rang (" + e.what + ")", e.at_ms);
        continue;
      }
      Ring& ring = *std::prev(after);
      if (e.what != SoundOf(ring.minute)) {
        FailAt("a tone of another channel (" + e.what + ")", e.at_ms);
      }
      ++ring.tones;
    }
    for (const Ring& ring : rings_) {
      const bool cut_early = ring.ended_by_key && ring.end_ms - ring.start_ms < 2 * kToneStepMs;
      if (ring.tones > kTonesPerSequence ||
          (!ring.ended_by_key && ring.tones != kTonesPerSequence) ||
          (ring.tones == 0 && !cut_early)) {
        FailAt("rang with " + std::to_string(ring.tones) + " tones", ring.start_ms);
      }
    }
  }

  // Once the program has saved at its end: each alarm's counters hold its
  // rings, by hand and by itself, and its dates the last ring and report.
  void CheckTheSettingsFile() {
    std::map<std::int32_t, int> rings;
    for (const Ring& ring : rings_) {
      ++rings[ring.minute];
    }
    for (int slot = 1; slot <= kAlarmSlots; ++slot) {
      const TAlarmRecord& r = v_.memory_settings.table[slot];
      if (!r.IsSet) {
        continue;
      }
      const std::int32_t m = r.Hour * 60 + r.Minute;
      SCOPED_TRACE(::testing::Message() << "alarm " << m / 60 << ":" << m % 60);
      EXPECT_EQ(r.HandAckCount, hand_acks_[m]);
      EXPECT_EQ(r.HandAckCount + r.AutoAckCount, rings[m]);
      const AlarmDates& dates = v_.memory_settings.dates[slot];
      EXPECT_EQ(dates.rang, Last(last_rang_, m));
      EXPECT_EQ(dates.reported, Last(last_reported_, m));
    }
  }

  int Rings() const { return static_cast<int>(rings_.size()); }
  int Late() const { return late_; }
  int Missed() const { return missed_; }

 private:
  using Key = std::pair<std::int32_t, std::int64_t>;  // minute of day, device day

  // Row 0, "NN HH:MM:SS   DD.MM.YYYY", shows the device clock in clock and
  // alarm mode; each tick writes it.
  DeviceTimeMs ShownTime() const {
    const std::string& row = v_.Row0();
    const auto part = [&](std::size_t at, std::size_t count) {
      return static_cast<std::uint16_t>(Digits(row, at, count));
    };
    DeviceTimeMs shown = 0;
    EncodeCivilTime(
        CivilTime{part(20, 4), part(17, 2), part(14, 2), part(3, 2), part(6, 2), part(9, 2), 0},
        shown);
    return shown;
  }

  bool RingOpen() const { return !rings_.empty() && rings_.back().end_ms < 0; }

  // A notice shown while one is up means the next alarm started as the one
  // before it ended: it waited behind it. A withdrawal ends the last one.
  bool FollowRingingNotices() {
    const RecordingNotifications& n = v_.notifications;
    for (; withdrawals_seen_ < n.withdrawn_at.size(); ++withdrawals_seen_) {
      if (RingOpen()) {
        rings_.back().end_ms = n.withdrawn_at[withdrawals_seen_];
      }
    }
    const bool started = rings_seen_ < n.ringing.size();
    for (; rings_seen_ < n.ringing.size(); ++rings_seen_) {
      const Notice& notice = n.ringing[rings_seen_];
      if (RingOpen()) {
        rings_.back().end_ms = notice.at_ms;
      } else {
        stretch_start_ = notice.at_ms;
      }
      Ring ring;
      ring.start_ms = notice.at_ms;
      ring.minute = MinuteAt(notice.summary, notice.summary.size() - 5);
      ring.queued_ms = notice.at_ms - stretch_start_;
      rings_.push_back(ring);
      unbooked_.push_back(rings_.size() - 1);
    }
    if (RingOpen() != n.ringing_up) {
      FailAt("the notices do not say whether an alarm rings", v_.scheduler.Now());
    }
    return started;
  }

  std::string SoundOf(std::int32_t minute) const {
    const auto it = channels_.find(minute);
    return it == channels_.end() ? "(no alarm)" : "RSOUND" + std::to_string(it->second);
  }

  // Every alarm whose second 1 or 2, when the tick can start it, lies in (from, to].
  void MarkCame(DeviceTimeMs from, DeviceTimeMs to) {
    const std::int64_t first = (from - kLastStart) / kMsPerMinute + 1;
    const std::int64_t last = (to - kFirstStart) / kMsPerMinute;
    for (std::int64_t minute = first; minute <= last; ++minute) {
      const auto m = static_cast<std::int32_t>(minute % (kMsPerDay / kMsPerMinute));
      if (channels_.count(m) != 0) {
        Occurrence& o = book_[{m, minute * kMsPerMinute / kMsPerDay}];
        o.came_again = o.missed;
        o.came = true;
      }
    }
  }

  // An alarm rings at most 30 minutes late, plus the time it waited behind
  // the alarms that rang before it; on the day daylight saving starts the
  // skipped hour rings at its end.
  std::int64_t AllowedLateMinutes(const Key& key, const Ring& ring) const {
    const std::int64_t queued = (ring.queued_ms + kMsPerMinute - 1) / kMsPerMinute;
    const std::int64_t skipped = key.second == dst_start_day_ ? kSkippedHourMinutes : 0;
    return kLateAlarmWindowMinutes + queued + skipped + kRoundingMinutes;
  }

  void BookRing(const Ring& ring, DeviceTimeMs now) {
    const std::int32_t m = ring.minute;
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
        const std::int64_t late = LateMinutes(key, now);
        if (late > AllowedLateMinutes(key, ring)) {
          break;
        }
        ++o.rang;
        late_ += late > 0 ? 1 : 0;
        last_rang_[m] = key.second;
        return;
      }
    }
    Fail("rang twice, before its minute or too late", m, now / kMsPerDay, now);
  }

  static std::int64_t LateMinutes(const Key& key, DeviceTimeMs now) {
    return now / kMsPerMinute - (key.second * kMsPerDay + key.first * kMsPerMinute) / kMsPerMinute;
  }

  void ReadMissedNotices(DeviceTimeMs now) {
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
      EncodeCivilTime(CivilTime{static_cast<std::uint16_t>(Digits(line, 6, 4)),
                                static_cast<std::uint16_t>(Digits(line, 3, 2)),
                                static_cast<std::uint16_t>(Digits(line, 0, 2))},
                      date);
      day = date / kMsPerDay;
      at = 11;
    }
    const std::int32_t m = MinuteAt(line, at);
    Occurrence& o = book_[{m, day}];
    ++missed_;
    if (!o.came || o.rang > 0 || o.missed) {
      Fail("reported without cause", m, day, now);
    }
    if (LateMinutes({m, day}, now) <= kLateAlarmWindowMinutes) {
      Fail("reported though within the window", m, day, now);
    }
    o.missed = true;
    last_reported_[m] = day;
  }

  static std::optional<std::int64_t> Last(const std::map<std::int32_t, std::int64_t>& days,
                                          std::int32_t minute) {
    const auto it = days.find(minute);
    return it == days.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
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

  void FailAt(const std::string& what, std::int64_t elapsed_ms) {
    if (++failures_ > kFailuresShown) {
      return;
    }
    ADD_FAILURE() << what << " (" << elapsed_ms << " ms after the start)";
  }

  VirtualDevice& v_;
  // The alarms' minutes of the day and their channels.
  const std::map<std::int32_t, int> channels_;
  const std::int64_t dst_start_day_;
  std::map<Key, Occurrence> book_;
  std::vector<Ring> rings_;
  // Rings not yet matched to their date: that waits for the next tick's row 0.
  std::vector<std::size_t> unbooked_;
  std::int64_t stretch_start_ = 0;
  std::map<std::int32_t, int> hand_acks_;
  std::map<std::int32_t, std::int64_t> last_rang_, last_reported_;
  DeviceTimeMs last_time_ = 0;
  std::size_t rings_seen_ = 0, withdrawals_seen_ = 0, notices_seen_ = 0;
  int late_ = 0, missed_ = 0, failures_ = 0;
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
  std::map<std::int32_t, int> channels;
  int slot = 1;
  for (const std::int32_t m : minutes) {
    channels[m] = channel(rng);
    v.memory_settings.table[slot++] = SetAlarm(m / 60, m % 60, channels[m], text(rng));
  }
  DeviceTimeMs dst_start = 0;
  EncodeCivilTime(CivilTime{2026, 3, 29}, dst_start);
  AlarmBooks books(v, channels, dst_start / kMsPerDay);

  bool alarm_mode = true;
  const auto press_acknowledge = [&] {
    books.KeyPressed();
    v.device->BitBtn_QuittierungClick();
    books.Observe(false, alarm_mode);
  };
  const auto press_mode = [&](int mode) {
    v.device->SpeedButton_Uhr_ModusClick(mode);
    alarm_mode = mode == kModeAlarm;
  };
  std::bernoulli_distribution coin(0.5);
  v.scheduler.SetHandler([&](TimerId id, std::int64_t due) {
    v.device->OnTimer(id, due);
    if (books.Observe(id == TimerId::Timer1, alarm_mode) && coin(rng)) {
      // Acknowledged by hand now and then, else by itself.
      const std::int64_t after =
          std::uniform_int_distribution<std::int64_t>(kEarliestHandAck, kLatestHandAck)(rng);
      v.At(v.scheduler.Now() + after, press_acknowledge);
    }
  });
  v.PowerOn();
  books.Start();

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
        if (!v.notifications.ringing_up) {
          press_mode(alarm_mode && coin(rng) ? kModeClock : kModeAlarm);
        }
        break;
      default:  // a stray press of "Alarm Quittieren"
        press_acknowledge();
        break;
    }
    books.Observe(false, alarm_mode);
  }
  // Back in alarm mode for the last alarms waiting their turn.
  if (!alarm_mode && !v.notifications.ringing_up) {
    press_mode(kModeAlarm);
    books.Observe(false, alarm_mode);
  }
  v.AdvanceBy(kMsPerHour);
  // "x", then "Ja": the program saves everything and ends.
  v.device->Panel_ExitClick();
  v.device->Button_Application_EndClick();
  ASSERT_TRUE(v.window.quit);

  books.CheckNothingDropped();
  books.CheckWhatWasHeard();
  books.CheckTheSettingsFile();
  EXPECT_GT(books.Late(), 0) << "the year holds late alarms";
  EXPECT_GT(books.Missed(), 0) << "and missed ones";
  std::cout << "[ year     ] seed " << seed << ": " << books.Rings() << " rings, " << books.Late()
            << " late, " << books.Missed() << " missed\n";
}

}  // namespace
}  // namespace tempolaris::testing
