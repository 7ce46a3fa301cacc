/*
 * Checks the embedded sounds against a table of expected formats and lengths, and does so from
 * both sides: a tabled name must be found and parse as a wave, and an embedded sound must have its
 * row in the table. A sound added or dropped on one side alone therefore fails. The lookup by name
 * is tested on its own, for letter case and for near misses.
 */
#include "sound/sound_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "sound/embedded_sounds.h"
#include "sound/wav_reader.h"

namespace tempolaris {
namespace {

struct Tabled {
  const char* name;
  double seconds;
  std::uint16_t channels;
  std::uint32_t rate;
  std::uint16_t bits;
};

// The catalogue as the device defines it. GONG2 is kept as 16-bit PCM
// instead of compressed data.
constexpr Tabled kCatalogue[] = {
    {"GONG1", 0.27, 1, 11025, 8},      {"GONG2", 12.9, 1, 16000, 16},
    {"GONG3", 2.08, 1, 8000, 8},       {"GONG4", 2.03, 1, 22050, 8},
    {"RSOUND1", 1.64, 1, 11025, 8},    {"RSOUND2", 3.05, 1, 11025, 8},
    {"RSOUND3", 4.98, 1, 11025, 8},    {"RSOUND4", 1.84, 1, 11025, 8},
    {"RSOUND5", 0.95, 2, 22050, 16},   {"RSOUND6", 1.15, 2, 22050, 16},
    {"RSOUND7", 2.38, 2, 22050, 16},   {"RSOUND8", 3.72, 2, 22050, 16},
    {"RSECTICK", 0.087, 1, 22050, 16}, {"RBTN_OK", 0.89, 1, 22050, 16},
};

class CatalogueEntry : public ::testing::TestWithParam<Tabled> {};

TEST_P(CatalogueEntry, IsAWellFormedWaveOfTheTabledFormatAndLength) {
  const Tabled& t = GetParam();
  // Both lookups end the test on failure, because the lines below dereference their results.
  const auto image = FindSound(t.name);
  ASSERT_TRUE(image.has_value());
  const auto wav = ReadWav(*image);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->format.channels, t.channels);
  EXPECT_EQ(wav->format.sample_rate, t.rate);
  EXPECT_EQ(wav->format.bits_per_sample, t.bits);
  EXPECT_NEAR(wav->Seconds(), t.seconds, 0.003);
  // Nothing after the data: the image is exactly what the RIFF header says.
  const std::uint32_t riff_size = (*image)[4] | ((*image)[5] << 8) | ((*image)[6] << 16) |
                                  (static_cast<std::uint32_t>((*image)[7]) << 24);
  // The size field leaves out the four tag bytes and its own four, so an image of 1000 bytes must
  // state 992.
  EXPECT_EQ(riff_size + 8u, image->size());
}

INSTANTIATE_TEST_SUITE_P(AllSounds, CatalogueEntry, ::testing::ValuesIn(kCatalogue),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCatalogue, HoldsNoSoundBesidesTheTabledOnes) {
  for (const EmbeddedSound& sound : EmbeddedSounds()) {
    bool tabled = false;
    for (const Tabled& t : kCatalogue) {
      tabled = tabled || sound.name == t.name;
    }
    EXPECT_TRUE(tabled) << sound.name;
  }
}

TEST(SoundCatalogue, FindsNamesInAnyCase) {
  for (const char* asked : {"RBtn_OK", "rbtn_ok", "Gong2", "rsectick", "rSoUnD8"}) {
    std::string upper = asked;
    for (char& c : upper) {
      // The cast to unsigned char matters because toupper is undefined for negative values, which
      // a plain char can hold.
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto found = FindSound(asked);
    ASSERT_TRUE(found.has_value()) << asked;
    // Compares addresses, not contents: both spellings must lead to the same stored image.
    EXPECT_EQ(found->data(), FindSound(upper)->data()) << asked;
  }
}

TEST(SoundCatalogue, GivesNothingForAnUnknownName) {
  // Each entry misses a real name by little. The last is built with an explicit length of 6, so
  // its trailing zero byte counts as part of the name.
  const std::string unknown[] = {
      "",         "RSOUND9", "RSOUND0",  "RSOUND",  "GONG",
      "RSOUND1 ", " GONG1",  "RSOUND10", "RBTN-OK", std::string("GONG1\0", 6)};
  for (const std::string& asked : unknown) {
    EXPECT_FALSE(FindSound(asked).has_value()) << '"' << asked << '"';
  }
}

}  // namespace
}  // namespace tempolaris
