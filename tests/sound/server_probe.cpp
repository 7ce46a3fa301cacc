// Hands sounds to the player ahead of four instants, 1.5 s apart, and
// withdraws the middle two, as the device does when a longer sound starts,
// the tick is switched off or an alarm is acknowledged: a tick withdrawn
// before the long stream takes it in, and an alarm tone withdrawn a quarter
// second before its instant. Prints the four instants on the boot-time clock
// in nanoseconds, one a line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "sound/audio_device.h"
#include "sound/sdl_sound_player.h"

namespace {

using tempolaris::SoundKind;

constexpr char kTick[] = "RSECTICK";
constexpr char kTone[] = "RBtn_OK";
constexpr std::int64_t kNsPerMs = 1'000'000;
// A stream newly opened on PulseAudio holds its first buffer for 1.7 to 2 s,
// and the player places ticks only once its callbacks have shown where the
// line lies, up to about 8 s after that; the sounds here start once the
// stream has settled.
constexpr std::int64_t kFirstMs = 12000;
constexpr std::int64_t kSpacingMs = 1500;
// Each sound is handed over this long after the one before was due: about a
// second ahead, as the device hands over the coming second's tick.
constexpr std::int64_t kHandOverAfterMs = 300;
// The long stream takes a tick in up to about 0.8 s before its instant.
constexpr std::int64_t kTickWithdrawnBeforeMs = 900;
constexpr std::int64_t kToneWithdrawnBeforeMs = 250;

void SleepUntilMs(std::int64_t instant_ms) {
  const std::int64_t wait = instant_ms - tempolaris::BootTimeNs() / kNsPerMs;
  if (wait > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

}  // namespace

int main() {
  tempolaris::SdlSoundPlayer player;
  const std::int64_t first = tempolaris::BootTimeNs() / kNsPerMs + kFirstMs;
  const std::int64_t tick_withdrawn = first + kSpacingMs;
  const std::int64_t tone_withdrawn = tick_withdrawn + kSpacingMs;
  const std::int64_t last = tone_withdrawn + kSpacingMs;

  player.Play(kTick, first, SoundKind::EverySecond);
  SleepUntilMs(first + kHandOverAfterMs);
  player.Play(kTick, tick_withdrawn, SoundKind::EverySecond);
  SleepUntilMs(tick_withdrawn - kTickWithdrawnBeforeMs);
  player.Withdraw();
  SleepUntilMs(tick_withdrawn + kHandOverAfterMs);
  player.Play(kTone, tone_withdrawn, SoundKind::Occasional);
  SleepUntilMs(tone_withdrawn - kToneWithdrawnBeforeMs);
  player.Withdraw();
  SleepUntilMs(tone_withdrawn + kHandOverAfterMs);
  player.Play(kTick, last, SoundKind::EverySecond);
  SleepUntilMs(last + kSpacingMs / 2);
  for (const std::int64_t ms : {first, tick_withdrawn, tone_withdrawn, last}) {
    std::printf("%lld\n", static_cast<long long>(ms * kNsPerMs));
  }
  return 0;
}
