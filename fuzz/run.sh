#!/usr/bin/env bash
# Builds the receive-path fuzz target with clang into build-fuzz/, replays the kept findings
# and the seeds, then fuzzes for a bounded time. Fails on any finding.
#   fuzz/run.sh [seconds]        (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
dir=build-fuzz
cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j2
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# What was found once stays fixed.
"$dir/riproduci" fuzz/regressions fuzz/corpus

# New inputs go to a scratch folder; the seeds are only read.
lavoro="$dir/corpus"
mkdir -p "$lavoro" "$dir/findings"
"$dir/fuzz_ricezione" "$lavoro" fuzz/corpus -dict=fuzz/zelto4.dict -max_len=4096 -timeout=20 \
  -max_total_time="$secondi" -print_final_stats=1 -artifact_prefix="$dir/findings/" 2>&1 | tail -n 60
echo "fuzzing clean; anything it had found would be in $dir/findings/"
