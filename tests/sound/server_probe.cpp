// Hands the seconds tick to the player ahead of three instants and withdraws
// the second once the stream holds it, as the device does when a longer
// sound starts or the tick is switched off. Prints the three instants on the
// boot-time clock in nanoseconds, one a line: kept, withdrawn, kept.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "sound/audio_device.h"
#include "sound/sdl_sound_player.h"

namespace {

constexpr char kTick[] = "RSECTICK";
constexpr std::int64_t kNsPerMs = 1'000'000;
// A stream newly opened on PulseAudio was heard to hold its first sound back
// by about 0.4 s when that came 1.5 s after the open; the ticks here start
// once the stream has settled.
constexpr std::int64_t kFirstMs = 3000;
constexpr std::int64_t kSpacingMs = 1500;
// A tick is handed over this long after the one before was heard: about a
// second ahead, as the device hands the coming second's tick.
constexpr std::int64_t kHandOverAfterMs = 300;
// Well inside the two buffers a server stream fills ahead.
constexpr std::int64_t kWithdrawBeforeMs = 250;

void SleepUntilMs(std::int64_t instant_ms) {
  const std::int64_t wait = instant_ms - tempolaris::BootTimeNs() / kNsPerMs;
  if (wait > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

}  // namespace

int main() {
  tempolaris::SdlSoundPlayer player;
  const std::int64_t base = tempolaris::BootTimeNs() / kNsPerMs;
  const std::int64_t kept = base + kFirstMs;
  const std::int64_t withdrawn = kept + kSpacingMs;
  const std::int64_t kept_again = withdrawn + kSpacingMs;

  player.Play(kTick, kept);
  SleepUntilMs(kept + kHandOverAfterMs);
  player.Play(kTick, withdrawn);
  SleepUntilMs(withdrawn - kWithdrawBeforeMs);
  player.Withdraw();
  SleepUntilMs(withdrawn + kHandOverAfterMs);
  player.Play(kTick, kept_again);
  SleepUntilMs(kept_again + kSpacingMs / 2);
  for (const std::int64_t ms : {kept, withdrawn, kept_again}) {
    std::printf("%lld\n", static_cast<long long>(ms * kNsPerMs));
  }
  return 0;
}
