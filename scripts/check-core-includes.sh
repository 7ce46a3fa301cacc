#!/usr/bin/env bash
# The device core must stay free of the toolkit and the audio library, and the
# device's other windows must not reach past the interface the device offers them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if grep -rnE '#\s*include\s*[<"](Q[A-Za-z]|Qt|SDL)' "$top/src/core"; then
  echo "error: the device core includes a Qt or SDL header (listed above)" >&2
  exit 1
fi
# The device's other windows reach the device only through FormHost.
windows=$(find "$top/src/core/windows" "$top/src/ui/windows" -type f \
  ! -name 'device_windows.*')
if grep -nE '#\s*include\s*"(core/device/device|core/windows/device_windows|ui/face/device_window)\.h"' \
  $windows; then
  echo "error: a window includes the device itself (listed above); use core/windows/form_host.h" >&2
  exit 1
fi
echo "core includes: clean"
