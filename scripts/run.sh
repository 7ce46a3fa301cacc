#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMPOLARIS_BUILD_TESTS=OFF
cmake --build "$top/build" -j"$(nproc)"
exec "$top/build/bin/tempolaris" "$@"
