/*
 * Converts the 8- or 16-bit samples of a WAVE sound to the device's format, rate and channels in
 * one pass over a single buffer. That buffer is sized for the largest stage of the conversion,
 * since SDL works in place.
 */
#include "sound/audio_conversion.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace tempolaris {

std::size_t DeviceFormat::BytesPerFrame() const {
  return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / CHAR_BIT) * channels;
}

std::optional<std::vector<std::uint8_t>> ConvertForDevice(const WavData& wav,
                                                          const DeviceFormat& device) {
  // SDL_AudioCVT, not SDL_AudioStream: a stream drops the last tens of
  // milliseconds of a sound when it is flushed.
  const SDL_AudioFormat source = wav.format.bits_per_sample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(wav.format.channels),
                                       static_cast<int>(wav.format.sample_rate), device.format,
                                       device.channels, device.rate);
  const std::size_t size = wav.samples.size();
  // SDL counts bytes in int, so the size is checked before it is multiplied: with len_mult 4, a
  // sound above 536870911 bytes is refused.
  if (needed < 0 || size > static_cast<std::size_t>(INT_MAX / std::max(cvt.len_mult, 1))) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(size * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
  if (size > 0) {
    std::memcpy(out.data(), wav.samples.data(), size);
  }
  std::size_t converted = size;
  // Zero means the formats already agree, and the copied bytes go out as they are.
  if (needed > 0) {
    cvt.buf = out.data();
    cvt.len = static_cast<int>(size);
    if (SDL_ConvertAudio(&cvt) != 0) {
      return std::nullopt;
    }
    converted = static_cast<std::size_t>(cvt.len_cvt);
  }
  const std::size_t frame = device.BytesPerFrame();
  // A partial frame would shift the channels: with 4-byte frames, 4099 bytes become 4096.
  out.resize(frame == 0 ? 0 : converted - converted % frame);
  return out;
}

}  // namespace tempolaris
