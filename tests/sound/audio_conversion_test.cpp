/*
 * Feeds ConvertForDevice small sounds held in memory and checks what comes back for a given device
 * format. The tests first require a result, then look at its length, its raw bytes or, through
 * SampleAt, single 16-bit samples; the last one expects no result at all.
 */
#include "sound/audio_conversion.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace tempolaris {
namespace {

constexpr DeviceFormat kStereo48k{48000, AUDIO_S16LSB, 2, 0, 1024};

// A loud tone of 8-bit mono samples that runs right up to the last sample.
std::vector<std::uint8_t> ToneToTheEnd(int rate, double seconds) {
  std::vector<std::uint8_t> v(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Unsigned 8-bit sound is centred on 128, so an amplitude of 100 stays within 28 to 228 and
    // never wraps.
    v[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(2 * std::numbers::pi * 440 * i / rate));
  }
  return v;
}

std::int16_t SampleAt(const std::vector<std::uint8_t>& out, std::size_t frame, int channel) {
  // A stereo 16-bit frame takes 4 bytes: frame 10, channel 1 starts at byte 42, low byte first.
  const std::size_t at = frame * kStereo48k.BytesPerFrame() + channel * 2;
  return static_cast<std::int16_t>(out[at] | (out[at + 1] << 8));
}

TEST(AudioConversion, KeepsTheWholeSoundUpToItsLastSample) {
  const std::vector<std::uint8_t> source = ToneToTheEnd(11025, 0.5);
  const WavData wav{{1, 11025, 8}, source};
  const auto out = ConvertForDevice(wav, kStereo48k);
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size() % kStereo48k.BytesPerFrame(), 0u);
  const std::size_t frames = out->size() / kStereo48k.BytesPerFrame();
  EXPECT_NEAR(static_cast<double>(frames), 0.5 * 48000, 48000 * 0.002);
  // The last 5 ms still carry the tone on both channels: a converter that
  // loses the tail would leave silence here.
  int loud = 0;
  for (std::size_t f = frames - 240; f < frames; ++f) {
    loud += std::abs(SampleAt(*out, f, 0)) > 8000 && SampleAt(*out, f, 0) == SampleAt(*out, f, 1);
  }
  // The tone peaks near 100 * 256 = 25600, so roughly four in five of the 240 frames should exceed
  // 8000; asking for 60 tolerates some fading at the end.
  EXPECT_GT(loud, 60);
}

TEST(AudioConversion, MapsEightBitSilenceToSixteenBitZero) {
  const std::vector<std::uint8_t> silence(1000, 128);
  const auto out = ConvertForDevice(WavData{{1, 8000, 8}, silence}, kStereo48k);
  ASSERT_TRUE(out.has_value());
  ASSERT_FALSE(out->empty());
  for (std::size_t f = 0; f < out->size() / kStereo48k.BytesPerFrame(); ++f) {
    ASSERT_EQ(SampleAt(*out, f, 0), 0) << f;
  }
}

TEST(AudioConversion, CopiesASoundAlreadyInTheDeviceFormat) {
  const std::vector<std::uint8_t> samples{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const DeviceFormat mono16{22050, AUDIO_S16LSB, 1, 0, 512};
  const auto out = ConvertForDevice(WavData{{1, 22050, 16}, samples}, mono16);
  ASSERT_TRUE(out.has_value());
  // The ninth byte is only half a 16-bit sample, so the copy ends after four whole frames.
  EXPECT_EQ(*out, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(AudioConversion, RefusesAFormatSdlCannotProduce) {
  const std::vector<std::uint8_t> samples(100, 128);
  const DeviceFormat bogus{48000, 0x1234, 2, 0, 1024};
  EXPECT_FALSE(ConvertForDevice(WavData{{1, 8000, 8}, samples}, bogus).has_value());
}

}  // namespace
}  // namespace tempolaris
