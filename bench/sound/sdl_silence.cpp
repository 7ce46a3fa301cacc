// Plays silence through SDL2 at its default buffer until stopped: what any
// SDL program with an open stream costs.
#include <SDL.h>

#include <csignal>
#include <cstring>

namespace {

volatile std::sig_atomic_t stop = 0;

void Silence(void*, Uint8* stream, int len) {
  std::memset(stream, 0, static_cast<std::size_t>(len));
}

}  // namespace

int main() {
  std::signal(SIGTERM, [](int) { stop = 1; });
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    return 1;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.callback = &Silence;  // samples 0: SDL's default
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    return 1;
  }
  SDL_PauseAudioDevice(device, 0);
  while (!stop) {
    SDL_Delay(100);
  }
  SDL_CloseAudioDevice(device);
  SDL_Quit();
  return 0;
}
