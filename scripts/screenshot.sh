#!/usr/bin/env bash
# Builds the program and renders docs/screenshot.png from it in Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --with-test-tools
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j"$(nproc)" --target tempolaris
exec python3 "$top/scripts/screenshot.py" "$top/build/bin/tempolaris"
