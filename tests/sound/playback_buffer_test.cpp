// The playback buffer on a fake device clock: 1000 frames a second of one
// byte each, so a frame is a millisecond, and callbacks at instants the test
// chooses, by default one per buffer of 85 frames as a real device's.
#include "sound/playback_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tempolaris {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kSilence = 0x80;
constexpr int kRate = 1000;
constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::size_t kBufferFrames = 85;

// A sound server's sink that wakes every 20 ms: each callback of a long
// buffer comes 1.33 ms later than the one before, the 16th back on the line.
// from: where in that cycle the first callback comes.
std::vector<double> SinkPeriodLateness(int from = 0) {
  constexpr int kSteps = 15;
  constexpr double kStepMs = 1.33;
  std::vector<double> late;
  for (int i = from; i < from + kSteps; ++i) {
    late.push_back(kStepMs * (i % kSteps));
  }
  return late;
}

PlaybackBuffer::Samples Sound(Bytes bytes) {
  return std::make_shared<const Bytes>(std::move(bytes));
}

class PlaybackBufferTest : public ::testing::Test {
 protected:
  PlaybackBufferTest() { buffer.Begin(1, kRate); }

  // One callback at at_ms for n frames.
  Bytes Pull(std::size_t n, double at_ms) {
    Bytes out(n, 0xEE);
    buffer.Fill(out, kSilence, static_cast<std::int64_t>(at_ms * kNsPerMs));
    return out;
  }
  // A new stream from 0 ms, its callbacks late by the repeating pattern.
  void StartStream(bool paced_by_server, std::vector<double> late_ms) {
    buffer.Begin(1, kRate, 0, paced_by_server);
    heard.clear();
    next_ms_ = 0;
    jitter_ms = std::move(late_ms);
    jitter_index_ = 0;
  }
  // Callbacks on the device's beat from next_ms_ on, up to before until_ms;
  // the stream they made is appended to heard.
  void RunUntil(double until_ms, double ms_per_buffer = kBufferFrames) {
    while (next_ms_ < until_ms) {
      const Bytes out = Pull(kBufferFrames, next_ms_ + Jitter());
      heard.insert(heard.end(), out.begin(), out.end());
      next_ms_ += ms_per_buffer;
    }
  }
  bool Play(Bytes bytes, std::int64_t at_ms) {
    return buffer.Place(buffer.Announce(true), Sound(std::move(bytes)), at_ms * kNsPerMs);
  }
  // The stream frames at which a byte of value starts after another byte.
  std::vector<std::size_t> Onsets(std::uint8_t value) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      if (heard[i] == value && (i == 0 || heard[i - 1] != value)) {
        found.push_back(i);
      }
    }
    return found;
  }

  PlaybackBuffer buffer;
  Bytes heard;
  double next_ms_ = 0;
  // Each callback wakes this much off its beat, in a repeating pattern.
  std::vector<double> jitter_ms{0};
  std::size_t jitter_index_ = 0;

 private:
  double Jitter() { return jitter_ms[jitter_index_++ % jitter_ms.size()]; }
};

TEST_F(PlaybackBufferTest, PlaysTheSoundOnceThenSilence) {
  ASSERT_TRUE(Play({1, 2, 3, 4, 5}, 0));
  EXPECT_EQ(Pull(3, 0), (Bytes{1, 2, 3}));
  EXPECT_TRUE(buffer.Playing());
  EXPECT_EQ(Pull(4, 3), (Bytes{4, 5, kSilence, kSilence}));
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(2, 7), (Bytes{kSilence, kSilence}));
}

// Where a sound starts depends on its instant alone, not on where the
// buffers begin.
TEST_F(PlaybackBufferTest, ASoundStartsAtTheFrameOfItsInstant) {
  // Buffers begin at frames 170 and 255.
  for (const std::int64_t instant : {170, 171, 200, 254, 255, 256}) {
    SCOPED_TRACE(instant);
    buffer.Begin(1, kRate);
    next_ms_ = 0;
    heard.clear();
    RunUntil(170);
    ASSERT_TRUE(Play({7, 7, 7}, instant));
    RunUntil(500);
    EXPECT_EQ(Onsets(7), std::vector<std::size_t>{static_cast<std::size_t>(instant)});
  }
}

// The request arrives after its instant, as from a handler that ran late:
// in time for its buffer it still lands on its frame; too late for it, it
// starts at the next frame filled, not a buffer later.
TEST_F(PlaybackBufferTest, ALateRequestKeepsItsFrameWhileItCan) {
  RunUntil(170);  // frames up to 169 are filled
  ASSERT_TRUE(Play({7}, 230));
  ASSERT_TRUE(buffer.Playing());
  RunUntil(340);
  EXPECT_EQ(Onsets(7), std::vector<std::size_t>{230});

  ASSERT_TRUE(Play({8}, 300));  // its buffer has been filled
  RunUntil(500);
  EXPECT_EQ(Onsets(8), std::vector<std::size_t>{340});
}

// A callback comes when the device has room, never before, but often late
// by a few milliseconds, now and then for several buffers in a row, or
// drifting later by a millisecond with each until they are back on the beat
// (a sound server handing out room at its sink's period); and a device runs
// a little fast or slow: sounds a second apart stay equally far apart in the
// stream.
TEST_F(PlaybackBufferTest, LateCallbacksDoNotMoveSounds) {
  struct Case {
    const char* what;
    std::vector<double> jitter_ms;
    double ms_per_buffer;
    bool paced_by_server = false;
  };
  const std::vector<double> late = {0, 3, 0.5, 4, 1, 0, 2, 6, 0, 1.2};
  std::vector<double> busy_spell(40, 0);
  for (std::size_t i = 10; i < 14; ++i) {
    busy_spell[i] = 2.0 + static_cast<double>(i % 3) * 3;
  }
  const std::vector<double> sink_period = SinkPeriodLateness();
  // Another stream's period divides the buffer for a while: every callback
  // late by the same amount, then back to the old period.
  std::vector<double> period_changes;
  for (int i = 0; i < 4; ++i) {
    period_changes.insert(period_changes.end(), sink_period.begin(), sink_period.end());
  }
  period_changes.insert(period_changes.end(), 60, 8.0);
  const Case cases[] = {
      {"steady", {0}, 85},
      {"late by a few ms", late, 85},
      {"late, device 0.02 % fast", late, 84.983},
      {"late, device 0.02 % slow", late, 85.017},
      {"a busy third of a second", busy_spell, 85},
      {"drifting late by a sound server's period", sink_period, 85, true},
      {"a sound server's period that changes", period_changes, 85, true},
      {"a server's period, device 0.02 % slow", sink_period, 85.017, true},
      {"a server's period, device 0.02 % fast", sink_period, 84.983, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartStream(c.paced_by_server, c.jitter_ms);
    std::vector<std::int64_t> instants;
    for (std::int64_t at = 5'003; at < 15'000; at += 1000) {
      RunUntil(static_cast<double>(at) - 100, c.ms_per_buffer);
      ASSERT_TRUE(Play({9, 9}, at));
      instants.push_back(at);
    }
    RunUntil(16'000, c.ms_per_buffer);
    const std::vector<std::size_t> onsets = Onsets(9);
    ASSERT_EQ(onsets.size(), instants.size());
    const double frames_per_second = kRate * kBufferFrames / c.ms_per_buffer;
    for (std::size_t i = 1; i < onsets.size(); ++i) {
      const double gap = static_cast<double>(onsets[i] - onsets[i - 1]);
      // Whole frames at either end, and the lateness the line lets pass.
      EXPECT_NEAR(gap, frames_per_second, 2.0) << "between sounds " << i - 1 << " and " << i;
    }
  }
}

// Through a sound server the line follows a device slower than the system
// clock only in small steps; over minutes they still keep each sound on its
// instant.
TEST_F(PlaybackBufferTest, AServerPacedStreamFollowsASlowDevice) {
  constexpr double kSlowMsPerBuffer = kBufferFrames * 1.0005;
  buffer.Begin(1, kRate, 0, true);
  jitter_ms = SinkPeriodLateness();
  for (std::int64_t at = 60'003; at <= 600'003; at += 60'000) {
    RunUntil(static_cast<double>(at) - 1000, kSlowMsPerBuffer);
    ASSERT_TRUE(Play({9}, at));
    RunUntil(static_cast<double>(at) + 1000, kSlowMsPerBuffer);
    const std::vector<std::size_t> onsets = Onsets(9);
    ASSERT_FALSE(onsets.empty());
    const double heard_ms = static_cast<double>(onsets.back()) * kSlowMsPerBuffer / kBufferFrames;
    EXPECT_NEAR(heard_ms, static_cast<double>(at), 3.0);
  }
}

// A stream set back (a stall, an underrun) keeps every later callback late:
// the sounds placed after it follow, within half a second, by the whole
// set-back even when the first late callback caught only part of it.
// Through a sound server, a long buffer is set back only after a callback
// late enough to let the server's share run dry; callbacks late by less
// move a line that has held a little at a time.
TEST_F(PlaybackBufferTest, SoundsFollowAStreamThatWasSetBack) {
  struct Case {
    const char* what;
    bool paced_by_server;
    double first_late_ms;
    double late_ms;
    std::int64_t instant;
    std::size_t heard;
  };
  const Case cases[] = {
      {"played directly", false, 30, 30, 5003, 4973},
      {"the first late callback caught part of it", false, 10, 30, 3703, 3673},
      {"through a server, late enough to run dry", true, 60, 30, 3703, 3673},
      {"through a server, late by part of its period", true, 10, 10, 6003, 6001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Through a server, a line that has held: late spells ended on it.
    StartStream(c.paced_by_server,
                c.paced_by_server ? std::vector<double>{0, 0, 3, 6, 9} : std::vector<double>{0});
    RunUntil(3000);
    jitter_ms.assign(100, c.late_ms);
    jitter_ms[0] = c.first_late_ms;
    jitter_index_ = 0;
    ASSERT_TRUE(Play({9}, c.instant));
    RunUntil(7000);
    EXPECT_EQ(Onsets(9), std::vector<std::size_t>{c.heard});
  }
}

// A short buffer through a sound server runs dry at the first late callback,
// and the stream is set back by what it lost: a tone placed right after
// follows it. A thread that was only late, its stream not set back, moves
// the line back with its next callback on time.
TEST_F(PlaybackBufferTest, AShortStreamThroughAServerFollowsASetBackAtOnce) {
  constexpr std::size_t kShortFrames = 10;
  buffer.Begin(1, kRate, 0, true);
  auto pull_until = [&](double until_ms, double late_ms) {
    for (; next_ms_ < until_ms; next_ms_ += kShortFrames) {
      const Bytes out = Pull(kShortFrames, next_ms_ + late_ms);
      heard.insert(heard.end(), out.begin(), out.end());
    }
  };
  pull_until(1000, 0);
  pull_until(1050, 5);  // set back by 5 ms
  ASSERT_TRUE(Play({9}, 1103));
  pull_until(1200, 5);
  EXPECT_EQ(Onsets(9), std::vector<std::size_t>{1098});

  pull_until(1500, 0);  // the callbacks on time again
  ASSERT_TRUE(Play({8}, 1603));
  pull_until(1700, 0);
  EXPECT_EQ(Onsets(8), std::vector<std::size_t>{1603});
}

// Opened, a device asks for its first buffers at once, to fill the sound
// server's; then one buffer as each has played. Sounds placed after that
// burst keep the steady beat's frames.
TEST_F(PlaybackBufferTest, AStartBurstDoesNotMoveTheFirstSounds) {
  const std::int64_t server_holds_ms = 170;
  Pull(kBufferFrames, 0);
  Pull(kBufferFrames, 0.1);
  Pull(kBufferFrames, 0.2);
  next_ms_ = 3 * kBufferFrames - server_holds_ms;
  heard.assign(3 * kBufferFrames, kSilence);
  ASSERT_TRUE(Play({9}, 1003));
  RunUntil(2000);
  EXPECT_EQ(Onsets(9), std::vector<std::size_t>{1003 + server_holds_ms});
}

// A sound server may hold a new stream's first buffer for more than a
// second before it asks for the next. Sounds handed ahead whose turn comes
// before the stream is back on a beat are left out rather than heard off
// their instants; one wanted at once still sounds.
TEST_F(PlaybackBufferTest, SoundsHandedAheadWaitForAStreamThatHeldItsFirstBuffer) {
  heard = Pull(kBufferFrames, 0);
  ASSERT_TRUE(Play({7}, 1500));
  ASSERT_TRUE(buffer.Place(buffer.Announce(false), Sound({5}), 1800 * kNsPerMs));
  ASSERT_TRUE(Play({8}, 3000));
  next_ms_ = 1765;
  RunUntil(4000);
  EXPECT_EQ(Onsets(7), std::vector<std::size_t>{});
  EXPECT_EQ(Onsets(5), std::vector<std::size_t>{kBufferFrames + 1800 - 1765});
  EXPECT_EQ(Onsets(8), std::vector<std::size_t>{kBufferFrames + 3000 - 1765});
}

// Through a sound server, a long buffer's first callbacks may all come late
// by part of the sink's period, more with each, until one comes back on the
// line: sounds handed ahead before that are left out rather than heard off
// their beat. Callbacks that never show the period hold them back for as
// many as a server may keep late in a row, and late ones that never come
// back show the line was off. Played directly, the line is trusted at once.
TEST_F(PlaybackBufferTest, ServerPacedSoundsWaitUntilTheLineHolds) {
  struct Case {
    const char* what;
    bool paced_by_server;
    std::vector<double> jitter_ms;
    std::vector<std::size_t> heard;
  };
  std::vector<double> first_early(200, 20);
  first_early[0] = 0;
  const Case cases[] = {
      {"first callbacks mid-way through the sink's period",
       true,
       SinkPeriodLateness(7),
       {1003, 2003, 3003}},
      {"the first callback early, the rest late", true, first_early, {2983}},
      {"callbacks that never show the period", true, {4}, {1999, 2999}},
      {"played directly", false, {4}, {299, 999, 1999, 2999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartStream(c.paced_by_server, c.jitter_ms);
    for (const std::int64_t at : {303, 1003, 2003, 3003}) {
      ASSERT_TRUE(Play({9}, at));
    }
    RunUntil(4000);
    EXPECT_EQ(Onsets(9), c.heard);
  }
}

// The sound in progress is cut at the frame the next one starts, even in
// the middle of a buffer; Stop silences from the next fill on.
TEST_F(PlaybackBufferTest, ANewSoundCutsTheLastOffAtItsOwnFrame) {
  ASSERT_TRUE(Play(Bytes(100, 1), 0));
  Pull(10, 0);
  ASSERT_TRUE(Play({2, 2}, 14));
  EXPECT_TRUE(buffer.Playing());
  EXPECT_EQ(Pull(10, 10), (Bytes{1, 1, 1, 1, 2, 2, kSilence, kSilence, kSilence, kSilence}));

  ASSERT_TRUE(Play(Bytes(100, 3), 20));
  EXPECT_EQ(Pull(2, 20), (Bytes{3, 3}));
  buffer.Cut();
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(2, 22), (Bytes{kSilence, kSilence}));
}

// A conversion that finishes after Stop must not bring a sound of the present
// back, nor one after Withdraw a sound handed ahead; each only the sounds of
// its own kind.
TEST_F(PlaybackBufferTest, CutAndWithdrawMakeEarlierRequestsStale) {
  const auto at_once = buffer.Announce(false);
  const auto ahead = buffer.Announce(true);
  buffer.Cut();
  EXPECT_TRUE(buffer.Playing()) << "still waiting for the one ahead";
  EXPECT_FALSE(buffer.Place(at_once, Sound({1}), 0));
  EXPECT_TRUE(buffer.Place(ahead, Sound({2}), 0));
  EXPECT_EQ(Pull(1, 0), (Bytes{2}));

  const auto at_once_again = buffer.Announce(false);
  const auto ahead_again = buffer.Announce(true);
  buffer.Withdraw(0);
  EXPECT_TRUE(buffer.Playing()) << "still waiting for the one wanted at once";
  EXPECT_FALSE(buffer.Place(ahead_again, Sound({3}), 50));
  EXPECT_TRUE(buffer.Place(at_once_again, Sound({4}), 1));
  EXPECT_EQ(Pull(1, 1), (Bytes{4}));
  EXPECT_FALSE(buffer.Playing());
}

// Handed ahead, a sound waits for its instant and can be withdrawn until
// then; once started only Cut ends it. Of two on one instant the later
// sounds.
TEST_F(PlaybackBufferTest, WithdrawReachesOnlySoundsStillToCome) {
  ASSERT_TRUE(Play(Bytes(40, 1), 100));
  ASSERT_TRUE(Play(Bytes(40, 2), 300));
  ASSERT_TRUE(Play(Bytes(40, 3), 300));
  RunUntil(255);  // frames up to 254: the first has started
  buffer.Withdraw(120 * kNsPerMs);
  EXPECT_FALSE(buffer.Playing()) << "the first has played out, the rest were withdrawn";
  RunUntil(600);
  EXPECT_EQ(Onsets(1), std::vector<std::size_t>{100});
  EXPECT_TRUE(Onsets(2).empty());
  EXPECT_TRUE(Onsets(3).empty());

  ASSERT_TRUE(Play(Bytes(40, 4), 700));
  ASSERT_TRUE(Play(Bytes(40, 5), 700));
  RunUntil(1000);
  EXPECT_TRUE(Onsets(4).empty());
  EXPECT_EQ(Onsets(5), std::vector<std::size_t>{700});
}

// A sound starting on the other stream ends the one sounding here at its
// instant; one that starts here later is not touched.
TEST_F(PlaybackBufferTest, AnotherStreamsSoundCutsThisOneAtItsInstant) {
  ASSERT_TRUE(Play(Bytes(100, 1), 0));
  ASSERT_TRUE(Play(Bytes(10, 2), 60));
  buffer.CutAt(30 * kNsPerMs);
  EXPECT_EQ(Onsets(1), std::vector<std::size_t>{});
  RunUntil(170);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 1), 30);
  EXPECT_EQ(Onsets(2), std::vector<std::size_t>{60});
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 2), 10);
}

// What a callback fills is heard a buffer later: a sound is placed that much
// earlier in the stream, so that it is heard on its instant.
TEST_F(PlaybackBufferTest, PlacesASoundOneDeviceBufferBeforeItsInstant) {
  buffer.Begin(1, kRate, kBufferFrames);
  RunUntil(170);
  ASSERT_TRUE(Play({7}, 400));
  RunUntil(600);
  EXPECT_EQ(Onsets(7), std::vector<std::size_t>{400 - kBufferFrames});
}

// A sound whose frames come to be filled more than a second after its
// instant (the machine slept) is dropped, not played late.
TEST_F(PlaybackBufferTest, DropsASoundFilledLongAfterItsInstant) {
  RunUntil(170);
  ASSERT_TRUE(Play({7}, 200));
  next_ms_ = 5000;  // no callback in between
  RunUntil(5300);
  EXPECT_TRUE(Onsets(7).empty());
  EXPECT_FALSE(buffer.Playing());
}

TEST_F(PlaybackBufferTest, CountsAsPlayingUntilTheRequestIsPlacedOrDropped) {
  ASSERT_TRUE(Play(Bytes(100, 1), 0));
  Pull(2, 0);
  EXPECT_EQ(Pull(1, 2), (Bytes{1}));
  const auto stale = buffer.Announce(false);
  buffer.Cut();
  EXPECT_FALSE(buffer.Playing()) << "Stop ends what was wanted at once";
  const auto ticket = buffer.Announce(true);
  EXPECT_TRUE(buffer.Playing());
  buffer.Drop(stale);
  EXPECT_TRUE(buffer.Playing()) << "a stale drop must not end the newer request";
  buffer.Drop(ticket);
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(1, 3), (Bytes{kSilence}));
}

TEST_F(PlaybackBufferTest, ReleaseKeepsASoundThatHasNotEnded) {
  ASSERT_TRUE(Play({1, 2, 3}, 0));
  Pull(1, 0);
  buffer.ReleaseFinished();
  EXPECT_EQ(Pull(2, 1), (Bytes{2, 3}));
  buffer.ReleaseFinished();
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(1, 3), (Bytes{kSilence}));
}

}  // namespace
}  // namespace tempolaris
