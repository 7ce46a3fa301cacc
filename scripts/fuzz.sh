#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 60) under AddressSanitizer and
# UndefinedBehaviorSanitizer, starting from the seed corpus in fuzz/corpus.
# A finding fails the run; its input is kept in build-fuzz/findings.
set -euo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
"$top/scripts/install-deps.sh" --with-fuzz-tools

CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEMPOLARIS_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

declare -A seeds=([ini_file_fuzz]=settings [settings_file_fuzz]=settings
                  [instance_message_fuzz]=instance_message [journal_line_fuzz]=journal)
mkdir -p "$build/findings"
for target in ini_file_fuzz settings_file_fuzz instance_message_fuzz journal_line_fuzz; do
  # A fresh working corpus each run: the seeds in the repository stay as they are.
  corpus="$build/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" "$top/fuzz/corpus/${seeds[$target]}" \
    2>"$build/$target.log" || {
    tail -40 "$build/$target.log"
    echo "$target: a finding; the input is in $build/findings" >&2
    exit 1
  }
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units" "$build/$target.log" || true
done
