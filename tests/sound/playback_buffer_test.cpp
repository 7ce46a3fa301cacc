// The playback buffer on a fake device clock: 1000 frames a second of one
// byte each, so a frame is a millisecond, and callbacks at instants the test
// chooses, by default one per buffer of 85 frames as a real device's.
#include "sound/playback_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tempolaris {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kSilence = 0x80;
constexpr int kRate = 1000;
constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::size_t kBufferFrames = 85;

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
    return buffer.Start(buffer.Announce(), Sound(std::move(bytes)), at_ms * kNsPerMs);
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

// Callbacks that wake early or late by a few milliseconds, and a device that
// runs 1 % fast: sounds a second apart stay equally far apart in the stream.
TEST_F(PlaybackBufferTest, JitteryCallbacksDoNotMoveSounds) {
  struct Case {
    const char* what;
    std::vector<double> jitter_ms;
    double ms_per_buffer;
  };
  const Case cases[] = {
      {"steady", {0}, 85},
      {"jitter", {0, 3, -2, 4, 1, -3, 2, 0, -1}, 85},
      {"jitter, fast device", {0, 3, -2, 4, 1, -3, 2, 0, -1}, 84.15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buffer.Begin(1, kRate);
    heard.clear();
    next_ms_ = 0;
    jitter_ms = c.jitter_ms;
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
      EXPECT_NEAR(gap, frames_per_second, 1.0) << "between sounds " << i - 1 << " and " << i;
    }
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

TEST_F(PlaybackBufferTest, ALaterRequestOrCutMakesAnEarlierRequestStale) {
  // A conversion that finishes after Stop, or after a newer Play, must not
  // bring its sound back.
  const auto first = buffer.Announce();
  const auto second = buffer.Announce();
  EXPECT_FALSE(buffer.Start(first, Sound({1, 1}), 0));
  EXPECT_TRUE(buffer.Playing());  // still waiting for the second
  EXPECT_TRUE(buffer.Start(second, Sound({2, 2}), 0));
  EXPECT_EQ(Pull(2, 0), (Bytes{2, 2}));

  const auto before_stop = buffer.Announce();
  buffer.Cut();
  EXPECT_FALSE(buffer.Start(before_stop, Sound({3}), 0));
  EXPECT_EQ(Pull(1, 2), (Bytes{kSilence}));

  // A sound scheduled but not yet begun is replaced by the next request.
  ASSERT_TRUE(Play({4}, 50));
  ASSERT_TRUE(Play({5}, 50));
  next_ms_ = 3;
  RunUntil(200);
  EXPECT_TRUE(Onsets(4).empty());
  EXPECT_EQ(Onsets(5).size(), 1u);
}

TEST_F(PlaybackBufferTest, CountsAsPlayingUntilTheRequestIsStartedOrDropped) {
  ASSERT_TRUE(Play(Bytes(100, 1), 0));
  Pull(2, 0);
  const auto old_ticket = buffer.Announce();
  const auto ticket = buffer.Announce();
  buffer.Drop(old_ticket);
  EXPECT_TRUE(buffer.Playing()) << "a stale drop must not end the newer request";
  EXPECT_EQ(Pull(1, 2), (Bytes{1})) << "the sound in progress plays on until the next starts";
  buffer.Drop(ticket);
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(1, 3), (Bytes{kSilence})) << "a dropped request still cuts off the last sound";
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
