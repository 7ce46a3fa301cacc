/*
 * Checks that the channels fit the format, then builds the whole image in one vector: headers
 * first, then the samples. All bytes pass through a small appending writer, so the order of its
 * calls is the file layout. The sizes are worked out before the first byte is written, because the
 * headers carry them ahead of the data.
 */
#include "sound/generator/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace tempolaris {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kFmtChunkSize = 16;
// "WAVE" plus the headers of the fmt and data chunks and the fmt body.
constexpr std::uint32_t kRiffOverhead = 4 + 8 + kFmtChunkSize + 8;
constexpr double kMax16 = 32767.0;
constexpr double kMax8 = 127.0;
constexpr int kSilence8 = 128;

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Tag(std::string_view tag) { out_.insert(out_.end(), tag.begin(), tag.end()); }
  // Low byte first, as RIFF wants on any host; U32 builds on this by writing its low half first.
  void U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void U8(std::uint8_t v) { out_.push_back(v); }

 private:
  std::vector<std::uint8_t>& out_;
};

void WriteSample(ByteWriter& w, std::uint16_t bits, double v) {
  const double clamped = std::clamp(v, -1.0, 1.0);
  if (bits == 8) {
    // Centred on 128: -1 gives 1, 0 gives 128 and 1 gives 255, so the byte 0 is not produced.
    w.U8(static_cast<std::uint8_t>(kSilence8 + std::lround(clamped * kMax8)));
  } else {
    w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * kMax16))));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const WavFormat& format, std::span<const Signal> channels) {
  if (channels.size() != format.channels ||
      (format.bits_per_sample != 8 && format.bits_per_sample != 16)) {
    throw std::invalid_argument("unsupported WAVE layout");
  }
  const std::size_t frames = channels.front().samples().size();
  for (const Signal& c : channels) {
    if (c.samples().size() != frames || c.rate() != static_cast<int>(format.sample_rate)) {
      throw std::invalid_argument("channels differ in length or rate");
    }
  }
  const auto data_size = static_cast<std::uint32_t>(frames * format.BytesPerFrame());
  // RIFF chunks are padded to an even length. Three mono 8-bit frames give data_size 3 and pad 1:
  // the data chunk states 3, the RIFF header 36 + 3 + 1 = 40.
  const std::uint32_t pad = data_size % 2;

  std::vector<std::uint8_t> out;
  out.reserve(8 + kRiffOverhead + data_size + pad);
  ByteWriter w(out);
  w.Tag("RIFF");
  w.U32(kRiffOverhead + data_size + pad);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(kFmtChunkSize);
  w.U16(kFormatPcm);
  w.U16(format.channels);
  w.U32(format.sample_rate);
  w.U32(format.sample_rate * format.BytesPerFrame());
  w.U16(static_cast<std::uint16_t>(format.BytesPerFrame()));
  w.U16(format.bits_per_sample);
  w.Tag("data");
  w.U32(data_size);
  // Channels are interleaved: one sample of each, in span order, makes a frame.
  for (std::size_t i = 0; i < frames; ++i) {
    for (const Signal& c : channels) {
      WriteSample(w, format.bits_per_sample, c.samples()[i]);
    }
  }
  if (pad != 0) {
    w.U8(0);
  }
  return out;
}

}  // namespace tempolaris
