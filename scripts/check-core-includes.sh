#!/usr/bin/env bash
# The device core must stay free of the toolkit and the audio library.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if grep -rnE '#\s*include\s*[<"](Q[A-Za-z]|Qt|SDL)' "$top/src/core"; then
  echo "error: the device core includes a Qt or SDL header (listed above)" >&2
  exit 1
fi
echo "core includes: clean"
