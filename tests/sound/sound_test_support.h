// Helpers shared by the sound tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sound/wav_reader.h"

namespace tempolaris::testing {

// Samples of one channel scaled to [-1, 1).
inline std::vector<double> ChannelSamples(const WavData& wav, int channel) {
  std::vector<double> out;
  const std::size_t frame = wav.format.BytesPerFrame();
  const std::size_t width = wav.format.bits_per_sample / 8u;
  for (std::size_t at = channel * width; at + width <= wav.samples.size(); at += frame) {
    if (width == 1) {
      out.push_back((wav.samples[at] - 128) / 128.0);
    } else {
      const auto v = static_cast<std::int16_t>(wav.samples[at] | (wav.samples[at + 1] << 8));
      out.push_back(v / 32768.0);
    }
  }
  return out;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Polls until pred holds or the bound passes; the bound only keeps a broken
// build from hanging, it is not a timing requirement.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tempolaris::testing
