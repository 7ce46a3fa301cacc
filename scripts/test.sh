#!/usr/bin/env bash
# Builds everything and runs every test: the full build with the Qt program
# (unit, binding and end-to-end tests), then the headless tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/install-deps.sh" --with-test-tools

"$top/scripts/check-core-includes.sh"
if [ -d "$top/.git" ]; then
  "$top/scripts/check-format.sh"
fi

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPOLARIS_BUILD_TESTS=ON \
  -DTEMPOLARIS_BUILD_UI=ON
cmake --build "$top/build" -j"$jobs"
ctest --test-dir "$top/build" --output-on-failure -j"$jobs" --timeout 300

cmake -S "$top" -B "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug \
  -DTEMPOLARIS_SANITIZE=ON -DTEMPOLARIS_BUILD_UI=OFF
cmake --build "$top/build-sanitize" -j"$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$jobs" --timeout 300

# Outside input, fuzzed for a minute per target.
bash "$top/scripts/fuzz.sh" 60
