#!/usr/bin/env bash
# Builds the program and the floor program and measures both (about 15 minutes),
# then the time from a key press to the changed LCD row on screen and from a
# menu click to the window shown, and how evenly ticks and alarm tones keep
# their beat in the stream of SDL's disk driver (about 3 minutes), and last
# the sounds through a PulseAudio daemon of its own (about 5 minutes).
# SDL_AUDIODRIVER picks the audio driver of the first parts (default: dummy,
# as on a machine without a sound device).
# bench/run.sh --sound-only runs only the two sound parts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --with-bench-tools
cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DTEMPOLARIS_BUILD_TESTS=OFF \
  -DTEMPOLARIS_BUILD_BENCH=ON
cmake --build "$top/build-bench" -j"$(nproc)"
bin="$top/build-bench/bin"
sound_parts() {
  /usr/bin/python3 "$top/bench/sound_timing.py" "$bin/tempolaris"
  /usr/bin/python3 "$top/bench/sound_server.py" "$bin/tempolaris" "$bin/bench_sdl_silence" \
    "$bin/bench_clicks"
}
if [ "${1:-}" = "--sound-only" ]; then
  sound_parts
  exit
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
/usr/bin/python3 "$top/bench/measure.py" "$top/build-bench/bin/tempolaris" \
  "$top/build-bench/bin/bench_floor" "$@"
/usr/bin/python3 "$top/bench/key_to_screen.py" "$top/build-bench/bin/tempolaris"
/usr/bin/python3 "$top/bench/menu_to_window.py" "$top/build-bench/bin/tempolaris"
sound_parts
