/*
 * Additive synthesis on plain sample arrays. The Add functions mix into whatever the signal
 * already holds, through ForSpan, which turns seconds into sample indices and clips them to the
 * signal. Sums may exceed 1.0 along the way; NormalizeTo scales the finished mix, and FadeOut
 * should follow it so the peak is not taken from a faded sound.
 */
#include "sound/generator/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tempolaris {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this share of the sample rate are left out: they would fold
// back as unrelated, harsh tones.
constexpr double kHighestUsableShare = 0.45;
// Even a struck sound needs a short ramp, or the first sample is a click.
constexpr double kStrikeAttackS = 0.0015;
// Below this envelope level a partial no longer changes an 8- or 16-bit sample.
constexpr double kInaudible = 1e-6;
constexpr double kTremoloDepth = 0.85;
constexpr double kTremoloSecondHarmonic = 0.3;

// At 8000 Hz the limit is 3600 Hz, somewhat below the theoretical 4000 Hz.
bool Usable(const Signal& s, double freq) {
  return freq < kHighestUsableShare * s.rate();
}

// Rises from 0 to 1 over rise_s, raised-cosine shaped.
double Ramp(double t, double rise_s) {
  if (t >= rise_s) {
    return 1.0;
  }
  if (t <= 0.0) {
    return 0.0;
  }
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / rise_s);
}

// The second ramp runs on the time left, so it falls to 0 at the end of the note. Where attack and
// release overlap they multiply, and the note stays below full level.
double EdgeEnvelope(double t, double duration_s, Edges edges) {
  return Ramp(t, edges.attack_s) * Ramp(duration_s - t, edges.release_s);
}

// Calls render(index, t) for every sample of [start_s, start_s + duration_s)
// that lies inside the signal; t counts from start_s.
template <typename Render>
void ForSpan(Signal& s, double start_s, double duration_s, Render render) {
  const auto total = static_cast<long>(s.samples().size());
  const long first = std::lround(start_s * s.rate());
  const long last = std::min(total, first + std::lround(duration_s * s.rate()));
  // A span that begins before the signal loses its early samples, but t still counts from its true
  // start, so the envelope is not shifted.
  for (long i = std::max(0L, first); i < last; ++i) {
    render(static_cast<std::size_t>(i), static_cast<double>(i - first) / s.rate());
  }
}

double HarmonicSum(double phase, double freq, const Signal& s, Harmonics harmonics) {
  double sum = 0.0;
  for (std::size_t h = 0; h < harmonics.size(); ++h) {
    const double n = static_cast<double>(h + 1);
    if (Usable(s, n * freq)) {
      sum += harmonics[h] * std::sin(n * phase);
    }
  }
  return sum;
}

}  // namespace

// The length is rounded to whole samples: 0.27 s at 11025 Hz is 2976.75, so 2977.
Signal::Signal(int rate, double seconds)
    : rate_(rate), samples_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0) {}

double Signal::Peak() const {
  double peak = 0.0;
  for (double v : samples_) {
    peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

void Signal::NormalizeTo(double peak) {
  const double current = Peak();
  // Silence has no peak to scale and would mean a division by zero.
  if (current <= 0.0) {
    return;
  }
  for (double& v : samples_) {
    v *= peak / current;
  }
}

void Signal::FadeOut(double seconds) {
  // Rounded down and capped at the signal's length: 0.02 s at 11025 Hz covers 220 samples, and a
  // fade of 0 s changes nothing.
  const auto fade = std::min(samples_.size(), static_cast<std::size_t>(seconds * rate_));
  for (std::size_t k = 0; k < fade; ++k) {
    // k samples before the end; the very last sample becomes 0.
    samples_[samples_.size() - 1 - k] *= Ramp(static_cast<double>(k) / rate_, seconds);
  }
}

// Samples are paired by index, so both signals need the same rate; what the other has beyond this
// one's end is dropped.
void Signal::MixIn(const Signal& other, double gain) {
  const std::size_t n = std::min(samples_.size(), other.samples_.size());
  for (std::size_t i = 0; i < n; ++i) {
    samples_[i] += gain * other.samples_[i];
  }
}

void AddStrike(Signal& s, double start_s, double f0, std::span<const Partial> partials,
               double gain) {
  const double remaining = static_cast<double>(s.samples().size()) / s.rate() - start_s;
  for (const Partial& p : partials) {
    const double freq = p.ratio * f0;
    if (!Usable(s, freq)) {
      continue;
    }
    // decay_s is the time to fall to 1/e, so the inaudible level is reached after about 13.8 times
    // that: 1.66 s for a decay of 0.12 s. Stopping there saves work on short partials.
    const double audible_s = std::min(remaining, p.decay_s * -std::log(kInaudible));
    ForSpan(s, start_s, audible_s, [&](std::size_t i, double t) {
      s.samples()[i] += gain * p.amplitude * Ramp(t, kStrikeAttackS) * std::exp(-t / p.decay_s) *
                        std::sin(kTwoPi * freq * t);
    });
  }
}

void AddTone(Signal& s, double start_s, double duration_s, double freq, Harmonics harmonics,
             Edges edges, double gain) {
  ForSpan(s, start_s, duration_s, [&](std::size_t i, double t) {
    s.samples()[i] += gain * EdgeEnvelope(t, duration_s, edges) *
                      HarmonicSum(kTwoPi * freq * t, freq, s, harmonics);
  });
}

void AddGlide(Signal& s, double start_s, double duration_s, double from_hz, double to_hz,
              Harmonics harmonics, Edges edges, double gain) {
  // The phase is summed sample by sample because the frequency changes; freq * t would jump to the
  // wrong pitch.
  double phase = 0.0;
  ForSpan(s, start_s, duration_s, [&](std::size_t i, double t) {
    // Equal times cover equal musical intervals: halfway from 500 to 1500 Hz it is at 866 Hz, not
    // 1000.
    const double freq = from_hz * std::pow(to_hz / from_hz, t / duration_s);
    s.samples()[i] +=
        gain * EdgeEnvelope(t, duration_s, edges) * HarmonicSum(phase, freq, s, harmonics);
    phase += kTwoPi * freq / s.rate();
  });
}

void AddWarble(Signal& s, double start_s, double duration_s, Warble warble, Edges edges,
               double gain) {
  double phase = 0.0;
  ForSpan(s, start_s, duration_s, [&](std::size_t i, double t) {
    const double freq = warble.centre_hz + warble.depth_hz * std::sin(kTwoPi * warble.rate_hz * t);
    s.samples()[i] += gain * EdgeEnvelope(t, duration_s, edges) * std::sin(phase);
    phase += kTwoPi * freq / s.rate();
  });
}

void AddTremoloTone(Signal& s, double start_s, double duration_s, double freq, double rate_hz,
                    Edges edges, double gain) {
  const double second = Usable(s, 2.0 * freq) ? kTremoloSecondHarmonic : 0.0;
  ForSpan(s, start_s, duration_s, [&](std::size_t i, double t) {
    // Swings between 0.15 and 1.0, starting at the low point; at 20 Hz the first maximum comes
    // after 25 ms.
    const double pulse = 1.0 - kTremoloDepth * (0.5 + 0.5 * std::cos(kTwoPi * rate_hz * t));
    const double phase = kTwoPi * freq * t;
    s.samples()[i] += gain * EdgeEnvelope(t, duration_s, edges) * pulse *
                      (std::sin(phase) + second * std::sin(2.0 * phase));
  });
}

void AddNoiseBurst(Signal& s, double start_s, double decay_s, double cutoff_hz, std::uint32_t seed,
                   double gain) {
  // Coefficient of a one-pole low-pass: 3500 Hz at a rate of 22050 gives about 0.37, and a lower
  // cutoff brings it nearer to 1, for a duller noise.
  const double smoothing = std::exp(-kTwoPi * cutoff_hz / s.rate());
  std::uint32_t state = seed;
  double filtered = 0.0;
  ForSpan(s, start_s, decay_s * -std::log(kInaudible), [&](std::size_t i, double t) {
    // Numerical Recipes' LCG: fixed, portable, and good enough for a click.
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so only the upper 24 are used,
    // mapped to -1 up to just below 1.
    const double white = static_cast<double>(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    filtered = (1.0 - smoothing) * white + smoothing * filtered;
    s.samples()[i] += gain * Ramp(t, kStrikeAttackS) * std::exp(-t / decay_s) * filtered;
  });
}

}  // namespace tempolaris
