/*
 * Parses a RIFF/WAVE image in place: ReadWav checks the outer header, walks the chunks one after
 * another, has ParseFmt judge the fmt body, and returns the format with a view of the sample
 * bytes. Nothing is copied, so the result is valid only while the caller's bytes are. The small
 * readers at the top check no bounds; their callers compare sizes first.
 */
#include "sound/wav_reader.h"

#include <cstring>
#include <string_view>

namespace tempolaris {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kPcmFmtSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

// Little-endian, low byte first: 0x44 0xAC gives 0xAC44, or 44100. The caller ensures that at + 1
// lies inside b.
std::uint16_t U16At(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t U32At(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(U16At(b, at)) |
         (static_cast<std::uint32_t>(U16At(b, at + 2)) << 16);
}

bool TagAt(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

std::optional<WavFormat> ParseFmt(std::span<const std::uint8_t> body) {
  if (body.size() < kPcmFmtSize || U16At(body, 0) != kFormatPcm) {
    return std::nullopt;
  }
  WavFormat f;
  f.channels = U16At(body, 2);
  f.sample_rate = U32At(body, 4);
  const std::uint16_t block_align = U16At(body, 12);
  f.bits_per_sample = U16At(body, 14);
  // Block align must agree with the other fields: 2 channels of 16 bits need 4. Passing this also
  // makes BytesPerFrame() nonzero, which ReadWav and WavData rely on when they divide by it.
  const bool sane = f.channels >= 1 && f.channels <= kMaxChannels && f.sample_rate > 0 &&
                    f.sample_rate <= kMaxSampleRate &&
                    (f.bits_per_sample == 8 || f.bits_per_sample == 16) &&
                    block_align == f.BytesPerFrame();
  if (!sane) {
    return std::nullopt;
  }
  return f;
}

}  // namespace

std::optional<WavData> ReadWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRiffHeaderSize || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) {
    return std::nullopt;
  }
  const std::uint32_t riff_size = U32At(bytes, 4);
  // The RIFF size leaves out the tag and the size field itself, so a 144-byte image states 136.
  // Bytes beyond the stated size are ignored.
  if (riff_size > bytes.size() - kChunkHeaderSize) {
    return std::nullopt;  // truncated
  }
  const auto riff = bytes.first(kChunkHeaderSize + riff_size);

  std::optional<WavFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t pos = kRiffHeaderSize;
  while (riff.size() - pos >= kChunkHeaderSize) {
    const std::uint32_t size = U32At(riff, pos + 4);
    const std::size_t body_at = pos + kChunkHeaderSize;
    if (size > riff.size() - body_at) {
      return std::nullopt;
    }
    const auto body = riff.subspan(body_at, size);
    if (TagAt(riff, pos, "fmt ")) {
      format = ParseFmt(body);
      if (!format) {
        return std::nullopt;
      }
    } else if (TagAt(riff, pos, "data")) {
      // Chunk order is not enforced, and a later data chunk replaces an earlier one.
      data = body;
    }
    // Chunks are padded to an even length; a final pad byte may be missing.
    pos = body_at + size + (size % 2);
    // An odd last chunk without its pad byte puts pos one past the end; the unsigned subtraction
    // in the loop condition would then wrap.
    if (pos > riff.size()) {
      break;
    }
  }
  if (!format || !data) {
    return std::nullopt;
  }
  // With 4-byte frames, 10 bytes of data are cut to 8.
  const std::size_t whole = data->size() - data->size() % format->BytesPerFrame();
  return WavData{*format, data->first(whole)};
}

}  // namespace tempolaris
