/*
 * Builds RIFF images in memory and hands them to ReadWav, to see what it accepts, what it passes
 * over and what it refuses. The helpers nest: integers and tags make a chunk, chunks make a RIFF
 * image, and sizes are filled in on the way, so a test states only what differs from a plain
 * playable sound. The last tests damage images by cutting them short, by overwriting a size field
 * and by filling the body with pseudo-random bytes.
 */
#include "sound/wav_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tempolaris {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF stores numbers; anything above 16 bits is dropped.
void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first: 8000, which is 0x1F40, becomes the bytes 40 1F 00 00.
void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
void PutTag(Bytes& b, const std::string& tag) {
  b.insert(b.end(), tag.begin(), tag.end());
}

Bytes Chunk(const std::string& tag, const Bytes& body) {
  Bytes b;
  PutTag(b, tag);
  PutU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // An odd body gets a zero byte so that the next chunk starts at an even offset, but the size
  // field does not count it: a body of 3 bytes states 3 and takes 8 + 3 + 1 = 12.
  if (body.size() % 2 != 0) {
    b.push_back(0);
  }
  return b;
}

struct Fmt {
  std::uint16_t tag = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 8;
  int block_align = -1;  // -1: the consistent value
};

Bytes FmtChunk(const Fmt& f) {
  Bytes body;
  // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame. A test that sets block_align gets a
  // header that contradicts itself.
  const std::uint16_t align =
      f.block_align >= 0 ? f.block_align : static_cast<std::uint16_t>(f.channels * f.bits / 8);
  PutU16(body, f.tag);
  PutU16(body, f.channels);
  PutU32(body, f.rate);
  PutU32(body, f.rate * align);
  PutU16(body, align);
  PutU16(body, f.bits);
  return Chunk("fmt ", body);
}

Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes inner;
  PutTag(inner, "WAVE");
  for (const Bytes& c : chunks) {
    inner.insert(inner.end(), c.begin(), c.end());
  }
  Bytes b;
  PutTag(b, "RIFF");
  // Counts the WAVE tag and the chunks, not the eight bytes in front of them.
  PutU32(b, static_cast<std::uint32_t>(inner.size()));
  b.insert(b.end(), inner.begin(), inner.end());
  return b;
}

const Bytes kFourSamples{1, 2, 3, 4};

TEST(WavReader, ReadsFormatAndSamples) {
  const Bytes image = Riff({FmtChunk({.channels = 2, .rate = 22050, .bits = 16}),
                            Chunk("data", {1, 2, 3, 4, 5, 6, 7, 8})});
  const auto wav = ReadWav(image);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->format, (WavFormat{2, 22050, 16}));
  EXPECT_EQ(wav->Frames(), 2u);
  // The samples must be a view of the last eight bytes of the image, not a copy.
  EXPECT_EQ(wav->samples.data(), image.data() + image.size() - 8);
}

// The three-byte LIST body is followed by a pad byte; a reader that stepped by the stated size
// alone would look for the next tag one byte early.
TEST(WavReader, SkipsOtherChunksIncludingOddSizedOnes) {
  // The result points into the image, which must therefore outlive it.
  const Bytes image = Riff({Chunk("LIST", {'a', 'b', 'c'}), FmtChunk({}),
                            Chunk("fact", {0, 0, 0, 0}), Chunk("data", kFourSamples)});
  const auto wav = ReadWav(image);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(Bytes(wav->samples.begin(), wav->samples.end()), kFourSamples);
}

TEST(WavReader, AcceptsDataBeforeFmt) {
  // The image is a temporary that ends with this statement, so only the presence of a result is
  // checked.
  EXPECT_TRUE(ReadWav(Riff({Chunk("data", kFourSamples), FmtChunk({})})).has_value());
}

TEST(WavReader, DropsATrailingPartialFrame) {
  const Bytes image = Riff({FmtChunk({.bits = 16}), Chunk("data", {1, 2, 3, 4, 5})});
  const auto wav = ReadWav(image);
  ASSERT_TRUE(wav.has_value());
  // A frame is two bytes here, so five bytes hold two frames and the fifth is left out.
  EXPECT_EQ(wav->samples.size(), 4u);
}

TEST(WavReader, IgnoresBytesAfterTheRiffChunk) {
  Bytes image = Riff({FmtChunk({}), Chunk("data", kFourSamples)});
  // The extra bytes are shaped like a chunk header with a huge size, which would upset a reader
  // that went on past the stated RIFF size.
  image.insert(image.end(), {'j', 'u', 'n', 'k', 9, 9, 9, 9});
  const auto wav = ReadWav(image);
  ASSERT_TRUE(wav.has_value());
  EXPECT_EQ(wav->samples.size(), 4u);
}

TEST(WavReader, RejectsWhatItCannotPlay) {
  const Bytes data = Chunk("data", kFourSamples);
  const struct {
    const char* why;
    Bytes image;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
      {"no fmt", Riff({data})},
      {"no data", Riff({FmtChunk({})})},
      {"float samples", Riff({FmtChunk({.tag = 3, .bits = 32}), data})},
      {"MPEG layer 3", Riff({FmtChunk({.tag = 0x55}), data})},
      {"24 bits", Riff({FmtChunk({.bits = 24}), data})},
      {"no channels", Riff({FmtChunk({.channels = 0}), data})},
      {"rate 0", Riff({FmtChunk({.rate = 0}), data})},
      {"block align lies", Riff({FmtChunk({.bits = 16, .block_align = 1}), data})},
      {"fmt too short", Riff({Chunk("fmt ", {1, 0, 1, 0, 0x40, 0x1F}), data})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadWav(c.image).has_value()) << c.why;
  }
}

TEST(WavReader, RejectsEveryTruncationOfAValidImage) {
  // The image has 12 + 24 + 10 + 12 = 58 bytes. The data chunk comes last, so even the longest
  // cut, 57 bytes, loses a sample.
  const Bytes image = Riff({FmtChunk({}), Chunk("LIST", {'x', 'y'}), Chunk("data", kFourSamples)});
  ASSERT_TRUE(ReadWav(image).has_value());
  for (std::size_t n = 0; n < image.size(); ++n) {
    // A copy of exactly n bytes, so a sanitizer sees any read past the end.
    const Bytes cut(image.begin(), image.begin() + n);
    EXPECT_FALSE(ReadWav(cut).has_value()) << n << " bytes";
  }
}

TEST(WavReader, RejectsChunkSizesThatOverrunTheImage) {
  // 5 is one more than the samples present. The largest values would wrap a 32-bit sum of position
  // and size back to a small number: 44 + 0xFFFFFFF8 gives 36.
  for (std::uint32_t claimed : {5u, 0x7FFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
    Bytes image = Riff({FmtChunk({}), Chunk("data", kFourSamples)});
    // The size field is the four bytes right before the samples: 48 - 4 - 4 = 40.
    const std::size_t data_size_at = image.size() - kFourSamples.size() - 4;
    image[data_size_at] = claimed & 0xFF;
    image[data_size_at + 1] = (claimed >> 8) & 0xFF;
    image[data_size_at + 2] = (claimed >> 16) & 0xFF;
    image[data_size_at + 3] = claimed >> 24;
    EXPECT_FALSE(ReadWav(image).has_value()) << claimed;
  }
}

TEST(WavReader, SurvivesGarbageBehindAValidHeader) {
  // A fixed start makes each run produce the same bytes, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (int round = 0; round < 200; ++round) {
    Bytes image{'R', 'I', 'F', 'F'};
    // Lengths run from 4 to 63, and 200 rounds reach each of them at least three times.
    const std::size_t length = 4 + round % 60;
    Bytes rest;
    PutTag(rest, "WAVE");
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      rest.push_back(static_cast<std::uint8_t>(state >> 16));
    }
    // The stated size is true, so the reader cannot turn the image down for its length and has to
    // look at the garbage as chunks.
    PutU32(image, static_cast<std::uint32_t>(rest.size()));
    image.insert(image.end(), rest.begin(), rest.end());
    const auto wav = ReadWav(image);
    // Either outcome is allowed; if a result comes back, its samples must lie within the image.
    if (wav) {
      EXPECT_GE(wav->samples.data(), image.data());
      EXPECT_LE(wav->samples.data() + wav->samples.size(), image.data() + image.size());
    }
  }
}

}  // namespace
}  // namespace tempolaris
