// Building blocks for the built-in sounds: a few oscillators and envelopes
// rendered into a floating-point buffer. Everything is deterministic: the
// same call gives the same samples on every build.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tempolaris {

// One channel of samples in [-1, 1] at a fixed rate.
class Signal {
 public:
  Signal(int rate, double seconds);

  int rate() const { return rate_; }
  std::vector<double>& samples() { return samples_; }
  const std::vector<double>& samples() const { return samples_; }
  double Peak() const;
  // Scales the whole signal so that its largest magnitude becomes peak.
  void NormalizeTo(double peak);
  // Brings the last seconds smoothly to zero so the sound never ends on a step.
  void FadeOut(double seconds);
  void MixIn(const Signal& other, double gain);

 private:
  int rate_;
  std::vector<double> samples_;
};

// One mode of a struck body: frequency as a multiple of the fundamental,
// starting amplitude and the time in which it decays to 1/e.
struct Partial {
  double ratio;
  double amplitude;
  double decay_s;
};

// Relative amplitudes of the harmonics 1, 2, 3 ... of a sustained tone.
using Harmonics = std::span<const double>;

// Soft edges of a sustained tone, raised-cosine shaped.
struct Edges {
  double attack_s;
  double release_s;
};

// A struck bell, bar or chime: each partial rings on with its own decay.
void AddStrike(Signal& s, double start_s, double f0, std::span<const Partial> partials,
               double gain);

// A steady tone of fixed pitch.
void AddTone(Signal& s, double start_s, double duration_s, double freq, Harmonics harmonics,
             Edges edges, double gain);

// A tone whose pitch glides exponentially from one frequency to another.
void AddGlide(Signal& s, double start_s, double duration_s, double from_hz, double to_hz,
              Harmonics harmonics, Edges edges, double gain);

// A tone whose pitch wobbles around centre_hz, like a bird's trill.
struct Warble {
  double centre_hz;
  double depth_hz;
  double rate_hz;
};
void AddWarble(Signal& s, double start_s, double duration_s, Warble warble, Edges edges,
               double gain);

// A tone whose loudness pulses at rate_hz, like a ringing bell hammer.
void AddTremoloTone(Signal& s, double start_s, double duration_s, double freq, double rate_hz,
                    Edges edges, double gain);

// A short burst of low-passed noise with an exponential decay; seed fixes it.
void AddNoiseBurst(Signal& s, double start_s, double decay_s, double cutoff_hz, std::uint32_t seed,
                   double gain);

}  // namespace tempolaris
