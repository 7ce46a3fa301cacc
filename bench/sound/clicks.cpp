// Asks the player for the key click at once, as a key press does, at the
// gaps given in milliseconds, and prints each request's instant on the
// boot-time clock in nanoseconds, one a line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "sound/audio_device.h"
#include "sound/sdl_sound_player.h"

int main(int argc, char** argv) {
  tempolaris::SdlSoundPlayer player;
  for (int i = 1; i < argc; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(argv[i])));
    const std::int64_t now = tempolaris::BootTimeNs();
    player.Play("RBtn_OK", now / 1'000'000, tempolaris::SoundKind::Occasional);
    std::printf("%lld\n", static_cast<long long>(now));
    std::fflush(stdout);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return 0;
}
