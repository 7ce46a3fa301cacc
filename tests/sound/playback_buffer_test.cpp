#include "sound/playback_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tempolaris {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kSilence = 0x80;

PlaybackBuffer::Samples Sound(Bytes bytes) {
  return std::make_shared<const Bytes>(std::move(bytes));
}

Bytes Pull(PlaybackBuffer& buffer, std::size_t n) {
  Bytes out(n, 0xEE);
  buffer.Fill(out, kSilence);
  return out;
}

TEST(PlaybackBuffer, PlaysTheSoundOnceThenSilence) {
  PlaybackBuffer buffer;
  ASSERT_TRUE(buffer.Start(buffer.Cut(true), Sound({1, 2, 3, 4, 5})));
  EXPECT_EQ(Pull(buffer, 3), (Bytes{1, 2, 3}));
  EXPECT_TRUE(buffer.Playing());
  EXPECT_EQ(Pull(buffer, 4), (Bytes{4, 5, kSilence, kSilence}));
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(buffer, 2), (Bytes{kSilence, kSilence}));
}

TEST(PlaybackBuffer, CutSilencesTheNextFillAtOnce) {
  PlaybackBuffer buffer;
  buffer.Start(buffer.Cut(true), Sound({1, 2, 3, 4}));
  Pull(buffer, 1);
  buffer.Cut(false);
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(buffer, 2), (Bytes{kSilence, kSilence}));
}

TEST(PlaybackBuffer, ALaterCutMakesAnEarlierRequestStale) {
  // A conversion that finishes after Stop, or after a newer Play, must not
  // bring its sound back.
  PlaybackBuffer buffer;
  const auto first = buffer.Cut(true);
  const auto second = buffer.Cut(true);
  EXPECT_FALSE(buffer.Start(first, Sound({1, 1})));
  EXPECT_TRUE(buffer.Playing());  // still waiting for the second
  EXPECT_TRUE(buffer.Start(second, Sound({2, 2})));
  EXPECT_EQ(Pull(buffer, 2), (Bytes{2, 2}));

  const auto before_stop = buffer.Cut(true);
  buffer.Cut(false);
  EXPECT_FALSE(buffer.Start(before_stop, Sound({3})));
  EXPECT_EQ(Pull(buffer, 1), (Bytes{kSilence}));
}

TEST(PlaybackBuffer, CountsAsPlayingUntilTheRequestIsStartedOrDropped) {
  PlaybackBuffer buffer;
  const auto old_ticket = buffer.Cut(true);
  const auto ticket = buffer.Cut(true);
  buffer.Drop(old_ticket);
  EXPECT_TRUE(buffer.Playing()) << "a stale drop must not end the newer request";
  buffer.Drop(ticket);
  EXPECT_FALSE(buffer.Playing());
}

TEST(PlaybackBuffer, ReleaseKeepsASoundThatHasNotEnded) {
  PlaybackBuffer buffer;
  buffer.Start(buffer.Cut(true), Sound({1, 2, 3}));
  Pull(buffer, 1);
  buffer.ReleaseFinished();
  EXPECT_EQ(Pull(buffer, 2), (Bytes{2, 3}));
  buffer.ReleaseFinished();
  EXPECT_FALSE(buffer.Playing());
  EXPECT_EQ(Pull(buffer, 1), (Bytes{kSilence}));
}

}  // namespace
}  // namespace tempolaris
