// What the built-in sounds sound like, as far as numbers can tell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sound/embedded_sounds.h"
#include "sound/generator/sound_recipes.h"
#include "sound/sound_catalogue.h"
#include "sound/wav_reader.h"
#include "sound_test_support.h"

namespace tempolaris {
namespace {

using testing::ChannelSamples;

// Well below full scale: no clipping, nothing shrill.
constexpr double kHighestPeak = 0.8;
// Below this a sound is too faint to hear over a quiet room.
constexpr double kLowestPeak = 0.2;
constexpr double kLowestRms = 0.01;
// One 8-bit step and a little: the end must not leave a click.
constexpr double kQuietEnd = 0.02;

double Rms(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) {
    sum += x * x;
  }
  return std::sqrt(sum / v.size());
}

double Peak(const std::vector<double>& v) {
  double peak = 0.0;
  for (double x : v) {
    peak = std::max(peak, std::fabs(x));
  }
  return peak;
}

class SoundContent : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundContent, IsAudibleUnclippedAndEndsInSilence) {
  const auto wav = ReadWav(*FindSound(GetParam()));
  ASSERT_TRUE(wav.has_value());
  for (int channel = 0; channel < wav->format.channels; ++channel) {
    const std::vector<double> s = ChannelSamples(*wav, channel);
    SCOPED_TRACE("channel " + std::to_string(channel));
    EXPECT_LT(Peak(s), kHighestPeak);
    EXPECT_GT(Peak(s), kLowestPeak);
    EXPECT_GT(Rms(s), kLowestRms);
    EXPECT_LT(std::fabs(s.front()), kQuietEnd);
    EXPECT_LT(std::fabs(s.back()), kQuietEnd);
  }
}

std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  for (const EmbeddedSound& s : EmbeddedSounds()) {
    names.emplace_back(s.name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundContent, ::testing::ValuesIn(AllNames()),
                         [](const auto& info) { return info.param; });

TEST(SoundContent, CompiledImagesEqualAFreshSynthesis) {
  // The images were made by another process at build time; equality shows the
  // synthesis depends on nothing but its recipe.
  for (const SoundRecipe& recipe : SoundRecipes()) {
    const auto compiled = FindSound(recipe.name);
    ASSERT_TRUE(compiled.has_value()) << recipe.name;
    const std::vector<std::uint8_t> fresh = SynthesizeWav(recipe);
    EXPECT_TRUE(std::ranges::equal(*compiled, fresh)) << recipe.name;
  }
}

TEST(SoundContent, AlarmSoundsDifferFromEachOther) {
  // Compared on a common footing: the first second, mono, as loudness per
  // 10 ms and zero crossings (a rough pitch); eight alarms must be told apart.
  struct Profile {
    std::vector<double> loudness;
    double crossings_per_s;
  };
  auto profile = [](const std::string& name) {
    const auto wav = ReadWav(*FindSound(name));
    const std::vector<double> s = ChannelSamples(*wav, 0);
    const std::size_t window = wav->format.sample_rate / 100;
    const std::size_t n = std::min(s.size(), std::size_t{wav->format.sample_rate});
    Profile p{{}, 0.0};
    for (std::size_t at = 0; at + window <= n; at += window) {
      p.loudness.push_back(Rms({s.begin() + at, s.begin() + at + window}));
    }
    int crossings = 0;
    for (std::size_t i = 1; i < n; ++i) {
      crossings += (s[i - 1] < 0) != (s[i] < 0);
    }
    p.crossings_per_s = crossings * static_cast<double>(wav->format.sample_rate) / n;
    return p;
  };
  std::vector<Profile> profiles;
  for (int i = 1; i <= 8; ++i) {
    profiles.push_back(profile("RSOUND" + std::to_string(i)));
  }
  for (std::size_t a = 0; a < profiles.size(); ++a) {
    for (std::size_t b = a + 1; b < profiles.size(); ++b) {
      double rhythm = 0.0;
      const std::size_t n = std::min(profiles[a].loudness.size(), profiles[b].loudness.size());
      for (std::size_t k = 0; k < n; ++k) {
        rhythm += std::fabs(profiles[a].loudness[k] - profiles[b].loudness[k]);
      }
      const double pitch = std::fabs(profiles[a].crossings_per_s - profiles[b].crossings_per_s) /
                           std::max(profiles[a].crossings_per_s, profiles[b].crossings_per_s);
      EXPECT_TRUE(rhythm / n > 0.05 || pitch > 0.15)
          << "RSOUND" << a + 1 << " and RSOUND" << b + 1 << " sound alike";
    }
  }
}

}  // namespace
}  // namespace tempolaris
