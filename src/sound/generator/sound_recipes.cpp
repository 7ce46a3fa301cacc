/*
 * Builds the sounds out of tones, strikes and noise. Each render function makes silent signals of
 * the given rate and length, adds notes at fixed offsets, and ends in Mono or Stereo, which set
 * the level and fade the end. The table at the bottom joins a name, length and stored format to a
 * render function, and SynthesizeWav runs one entry and encodes the result. Note times do not
 * scale with the length, so a shorter recipe cuts off its last notes.
 */
#include "sound/generator/sound_recipes.h"

#include <algorithm>
#include <array>

#include "sound/generator/wav_writer.h"

namespace tempolaris {
namespace {

// Equal-tempered pitches used below.
constexpr double kC4 = 261.63;
constexpr double kC5 = 523.25;
constexpr double kD5 = 587.33;
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kC6 = 1046.50;
constexpr double kE6 = 1318.51;
constexpr double kG6 = 1567.98;
constexpr double kA6 = 1760.00;

// Peak levels: loud enough to wake, far from full scale so nothing clips or
// grates; the tick stays in the background.
constexpr double kAlarmPeak = 0.56;
constexpr double kBellPeak = 0.6;
constexpr double kConfirmPeak = 0.45;
constexpr double kTickPeak = 0.35;

constexpr double kShortFadeS = 0.02;

// Attack, then release, in seconds. Together they stay shorter than the notes they shape, so each
// note still reaches full level: 0.006 + 0.01 s in a pulse of 0.06 s.
constexpr Edges kBeepEdges{0.008, 0.012};
constexpr Edges kSlurEdges{0.02, 0.02};
constexpr Edges kGlideEdges{0.02, 0.04};
constexpr Edges kPulseEdges{0.006, 0.01};
constexpr Edges kTrillEdges{0.04, 0.06};
constexpr Edges kRingEdges{0.01, 0.02};

// Odd harmonics falling off fast: the body of a beep without a square's edge.
constexpr std::array kRoundedBeep{1.0, 0.0, 0.16, 0.0, 0.05};
constexpr std::array kWarm{1.0, 0.3, 0.1};
constexpr std::array kBright{1.0, 0.2};
constexpr std::array kPureish{1.0, 0.1};

// A large church bell: hum, prime, minor-third tierce, quint and nominal, each
// with its own decay; the near-doubled partials beat slowly as real bells do.
constexpr std::array kChurchBell{
    Partial{0.5, 0.45, 4.0},   Partial{0.5027, 0.2, 3.6}, Partial{1.0, 0.55, 3.0},
    Partial{1.0016, 0.2, 2.8}, Partial{1.19, 0.4, 2.2},   Partial{1.5, 0.25, 1.8},
    Partial{2.0, 0.8, 1.6},    Partial{2.004, 0.25, 1.4}, Partial{2.74, 0.3, 0.8},
    Partial{3.0, 0.22, 0.6},   Partial{4.1, 0.12, 0.25},  Partial{5.4, 0.08, 0.15},
    Partial{6.8, 0.05, 0.08},
};
// A free metal bar (tubular bell): strongly inharmonic partials.
constexpr std::array kTubularBell{
    Partial{1.0, 1.0, 1.4},
    Partial{2.76, 0.5, 0.9},
    Partial{5.40, 0.3, 0.5},
    Partial{8.93, 0.12, 0.25},
};
// Each partial is a ratio to the struck note, an amplitude and a decay time in seconds. The higher
// ones die sooner, so the sound starts bright and ends close to the bare note: after 0.9 s the
// first is down to 0.37 and the second from 0.35 to 0.05.
constexpr std::array kDoorBell{
    Partial{1.0, 1.0, 0.9},
    Partial{2.0, 0.35, 0.45},
    Partial{3.0, 0.12, 0.25},
    Partial{4.2, 0.05, 0.1},
};
constexpr std::array kPing{
    Partial{1.0, 1.0, 0.12},
    Partial{2.0, 0.2, 0.08},
    Partial{2.76, 0.25, 0.05},
};
constexpr std::array kChime{
    Partial{1.0, 1.0, 0.28},
    Partial{2.0, 0.22, 0.12},
    Partial{3.0, 0.08, 0.06},
    Partial{4.2, 0.04, 0.03},
};
constexpr std::array kMarimba{
    Partial{1.0, 1.0, 0.4},
    Partial{4.0, 0.3, 0.06},
    Partial{10.0, 0.06, 0.02},
};
constexpr std::array kTickBody{
    Partial{1.0, 1.0, 0.004},
    Partial{2.3, 0.4, 0.002},
};
constexpr std::array kTickThump{Partial{1.0, 1.0, 0.008}};

// The level is set before the fade, so the peak is measured on the unfaded sound. The fade brings
// the last sample to zero, as a sound cut off while still ringing would click.
std::vector<Signal> Mono(Signal s, double peak, double fade_s) {
  s.NormalizeTo(peak);
  s.FadeOut(fade_s);
  return {std::move(s)};
}

// Scales both channels alike so the louder one reaches peak.
std::vector<Signal> Stereo(Signal left, Signal right, double peak, double fade_s) {
  const double current = std::max(left.Peak(), right.Peak());
  for (Signal* s : {&left, &right}) {
    // Each channel gets its own target, which keeps the balance between them: peaks of 0.8 and 0.4
    // with a wanted 0.56 become 0.56 and 0.28. A silent channel stays silent, because NormalizeTo
    // leaves it alone.
    s->NormalizeTo(s->Peak() / current * peak);
    s->FadeOut(fade_s);
  }
  return {std::move(left), std::move(right)};
}

std::vector<Signal> SecondsTick(int rate, double seconds) {
  Signal s(rate, seconds);
  // A fixed seed gives the same noise at every run, so the generated sound does not change from
  // build to build.
  constexpr std::uint32_t kTickNoiseSeed = 0x5EC71C;
  AddNoiseBurst(s, 0.0, 0.0025, 3500.0, kTickNoiseSeed, 0.6);
  AddStrike(s, 0.0, 1800.0, kTickBody, 1.0);
  AddStrike(s, 0.0, 700.0, kTickThump, 0.5);
  return Mono(std::move(s), kTickPeak, kShortFadeS);
}

std::vector<Signal> Confirmation(int rate, double seconds) {
  Signal s(rate, seconds);
  AddStrike(s, 0.0, kC6, kChime, 0.8);
  // The second note enters while the first still rings, and both sum in the same signal; Mono
  // brings the total back to the wanted peak.
  AddStrike(s, 0.12, kG6, kChime, 1.0);
  return Mono(std::move(s), kConfirmPeak, 0.15);
}

std::vector<Signal> ShortPing(int rate, double seconds) {
  Signal s(rate, seconds);
  AddStrike(s, 0.0, kG6, kPing, 1.0);
  return Mono(std::move(s), kBellPeak, 0.05);
}

std::vector<Signal> ChurchBell(int rate, double seconds) {
  Signal s(rate, seconds);
  constexpr std::uint32_t kClapperNoiseSeed = 0xB311;
  AddNoiseBurst(s, 0.0, 0.004, 2000.0, kClapperNoiseSeed, 0.3);
  // The near-doubled partials at 1.0 and 1.0016 lie about 0.42 Hz apart at this pitch, so they
  // swell and fade against each other roughly every 2.4 s.
  AddStrike(s, 0.0, kC4, kChurchBell, 1.0);
  return Mono(std::move(s), kBellPeak, 2.0);
}

std::vector<Signal> DingDong(int rate, double seconds) {
  Signal s(rate, seconds);
  AddStrike(s, 0.0, kE5, kDoorBell, 1.0);
  AddStrike(s, 0.6, kC5, kDoorBell, 1.0);
  return Mono(std::move(s), kBellPeak, 0.3);
}

std::vector<Signal> TubularBell(int rate, double seconds) {
  Signal s(rate, seconds);
  AddStrike(s, 0.0, kC5, kTubularBell, 1.0);
  // The lowest partial decays over 1.4 s and is still at about 23 % when the 2.03 s are up; the
  // long fade hides that cut.
  return Mono(std::move(s), kBellPeak, 0.3);
}

std::vector<Signal> BeepPairs(int rate, double seconds) {
  Signal s(rate, seconds);
  for (double pair : {0.0, 0.55, 1.10}) {
    for (double beep : {0.0, 0.16}) {
      // At 11025 Hz the fifth harmonic, 5232.5 Hz, is above the usable limit of 4961.25 Hz and is
      // left out; the third, 3139.5 Hz, stays. The last beep starts at 1.26 s and ends at 1.35 s.
      AddTone(s, pair + beep, 0.09, kC6, kRoundedBeep, kBeepEdges, 1.0);
    }
  }
  return Mono(std::move(s), kAlarmPeak, kShortFadeS);
}

std::vector<Signal> TwoTone(int rate, double seconds) {
  Signal s(rate, seconds);
  constexpr int kNotes = 8;
  constexpr double kNoteS = 0.36;
  // Each note starts as the last one fades, so the two tones slur.
  constexpr double kStepS = kNoteS - kSlurEdges.release_s;
  // Steps of 0.34 s put the eighth note at 2.38 s; it ends at 2.74 s, inside the 3.05 s of the
  // recipe.
  for (int n = 0; n < kNotes; ++n) {
    AddTone(s, n * kStepS, kNoteS, n % 2 == 0 ? kG5 : kD5, kWarm, kSlurEdges, 1.0);
  }
  return Mono(std::move(s), kAlarmPeak, kShortFadeS);
}

std::vector<Signal> RisingChirps(int rate, double seconds) {
  Signal s(rate, seconds);
  constexpr int kChirps = 7;
  constexpr double kPeriodS = 0.7;
  // Every chirp of 0.45 s is followed by 0.25 s of silence, and the last one ends at 4.65 s.
  for (int n = 0; n < kChirps; ++n) {
    AddGlide(s, n * kPeriodS, 0.45, 500.0, 1500.0, kBright, kGlideEdges, 1.0);
  }
  return Mono(std::move(s), kAlarmPeak, kShortFadeS);
}

std::vector<Signal> PulseTriplets(int rate, double seconds) {
  Signal s(rate, seconds);
  // Pulses of 0.06 s start 0.11 s apart, so a group takes 0.28 s and leaves a pause of 0.17 s
  // before the next; the longer pause is what makes the groups of three audible.
  for (double group : {0.0, 0.45, 0.90, 1.35}) {
    for (double pulse : {0.0, 0.11, 0.22}) {
      AddTone(s, group + pulse, 0.06, kA6, kPureish, kPulseEdges, 1.0);
    }
  }
  return Mono(std::move(s), kAlarmPeak, kShortFadeS);
}

std::vector<Signal> FallingChime(int rate, double seconds) {
  Signal left(rate, seconds);
  Signal right(rate, seconds);
  struct Note {
    double start_s, freq, left, right;
  };
  // Each bell a little further to the right, as if struck along a row.
  constexpr std::array kNotes{Note{0.0, kG6, 0.9, 0.5}, Note{0.2, kE6, 0.7, 0.7},
                              Note{0.4, kC6, 0.5, 0.9}};
  for (const Note& n : kNotes) {
    AddStrike(left, n.start_s, n.freq, kChime, n.left);
    AddStrike(right, n.start_s, n.freq, kChime, n.right);
  }
  return Stereo(std::move(left), std::move(right), kAlarmPeak, 0.1);
}

std::vector<Signal> MarimbaArpeggio(int rate, double seconds) {
  Signal left(rate, seconds);
  Signal right(rate, seconds);
  constexpr std::array kNotes{kC5, kE5, kG5, kC6};
  constexpr double kStepS = 0.12;
  for (std::size_t n = 0; n < kNotes.size(); ++n) {
    // Runs from 0 for the first note to 1 for the last. The cast matters: in whole numbers the two
    // middle notes would get 0 instead of 1/3 and 2/3. The left gain falls from 1.0 to 0.6 while
    // the right one rises from 0.6 to 1.0.
    const double pan = static_cast<double>(n) / (kNotes.size() - 1);
    AddStrike(left, n * kStepS, kNotes[n], kMarimba, 1.0 - 0.4 * pan);
    AddStrike(right, n * kStepS, kNotes[n], kMarimba, 0.6 + 0.4 * pan);
  }
  return Stereo(std::move(left), std::move(right), kAlarmPeak, 0.15);
}

std::vector<Signal> Trill(int rate, double seconds) {
  Signal s(rate, seconds);
  // The pitch swings between 1120 and 1480 Hz, 14 times a second.
  constexpr Warble kBirdTrill{1300.0, 180.0, 14.0};
  for (double burst : {0.0, 1.2}) {
    AddWarble(s, burst, 0.8, kBirdTrill, kTrillEdges, 1.0);
  }
  // Both channels are alike, but the recipe's format is stereo and needs two signals.
  Signal copy = s;
  return Stereo(std::move(s), std::move(copy), kAlarmPeak, kShortFadeS);
}

std::vector<Signal> PhoneRing(int rate, double seconds) {
  Signal left(rate, seconds);
  Signal right(rate, seconds);
  constexpr double kLowHz = 1100.0;
  constexpr double kHighHz = 1320.0;
  constexpr double kHammerHz = 20.0;
  // Two rings close together, then a longer pause, then two more. At 20 Hz each burst of 0.4 s
  // holds eight hammer strokes. The channels keep the same timing and differ only in which of the
  // two tones is louder.
  for (double burst : {0.0, 0.6, 1.8, 2.4}) {
    AddTremoloTone(left, burst, 0.4, kLowHz, kHammerHz, kRingEdges, 1.0);
    AddTremoloTone(left, burst, 0.4, kHighHz, kHammerHz, kRingEdges, 0.6);
    AddTremoloTone(right, burst, 0.4, kLowHz, kHammerHz, kRingEdges, 0.6);
    AddTremoloTone(right, burst, 0.4, kHighHz, kHammerHz, kRingEdges, 1.0);
  }
  return Stereo(std::move(left), std::move(right), kAlarmPeak, kShortFadeS);
}

constexpr WavFormat kMono8At8000{1, 8000, 8};
constexpr WavFormat kMono8At11025{1, 11025, 8};
constexpr WavFormat kMono8At22050{1, 22050, 8};
// A bell of 12.9 s is stored as 16-bit PCM rather than compressed.
constexpr WavFormat kMono16At16000{1, 16000, 16};
constexpr WavFormat kMono16At22050{1, 22050, 16};
constexpr WavFormat kStereo16At22050{2, 22050, 16};

// The channel count of the format has to match the number of signals the function returns: one
// from those ending in Mono, two from those ending in Stereo. The sample rate also bounds the
// pitches, as partials too high for it are dropped while rendering.
constexpr std::array kRecipes{
    SoundRecipe{"GONG1", 0.27, kMono8At11025, ShortPing},
    SoundRecipe{"GONG2", 12.9, kMono16At16000, ChurchBell},
    SoundRecipe{"GONG3", 2.08, kMono8At8000, DingDong},
    SoundRecipe{"GONG4", 2.03, kMono8At22050, TubularBell},
    SoundRecipe{"RSOUND1", 1.64, kMono8At11025, BeepPairs},
    SoundRecipe{"RSOUND2", 3.05, kMono8At11025, TwoTone},
    SoundRecipe{"RSOUND3", 4.98, kMono8At11025, RisingChirps},
    SoundRecipe{"RSOUND4", 1.84, kMono8At11025, PulseTriplets},
    SoundRecipe{"RSOUND5", 0.95, kStereo16At22050, FallingChime},
    SoundRecipe{"RSOUND6", 1.15, kStereo16At22050, MarimbaArpeggio},
    SoundRecipe{"RSOUND7", 2.38, kStereo16At22050, Trill},
    SoundRecipe{"RSOUND8", 3.72, kStereo16At22050, PhoneRing},
    SoundRecipe{"RSECTICK", 0.087, kMono16At22050, SecondsTick},
    SoundRecipe{"RBTN_OK", 0.89, kMono16At22050, Confirmation},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const SoundRecipe> SoundRecipes() {
  return kRecipes;
}

std::vector<std::uint8_t> SynthesizeWav(const SoundRecipe& recipe) {
  const std::vector<Signal> channels =
      recipe.render(static_cast<int>(recipe.format.sample_rate), recipe.seconds);
  return EncodeWav(recipe.format, channels);
}

}  // namespace tempolaris
