#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 The Zelto 4 developers
# Builds the fuzz targets with clang into build-fuzz/, replays the kept findings and the seeds,
# then fuzzes each for a bounded time. Fails on any finding, and on any input slower than the
# limit below: the cost of every input must stay linear in its size.
#   fuzz/run.sh [seconds]        (default 60, for each target)
set -euo pipefail
cd "$(dirname "$0")/.."
secondi="${1:-60}"
dir=build-fuzz
cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j2
# A small quarantine: its freed memory would otherwise count against the RSS limit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# What was found once stays fixed.
"$dir/riproduci" fuzz/regressions fuzz/corpus
"$dir/riproduci_testi" fuzz/regressions_testi fuzz/corpus_testi

# New inputs go to a scratch folder; the seeds are only read. Inputs run past the reassembly
# limit of 64 KiB; one that takes longer than lento seconds is written as a slow-unit finding.
lento=2
mkdir -p "$dir/findings"
rm -f "$dir/findings"/slow-unit-*
fuzza() {
  local bersaglio=$1 semi=$2 lunghezza=$3
  mkdir -p "$dir/corpus_$bersaglio"
  "$dir/$bersaglio" "$dir/corpus_$bersaglio" "$semi" -dict=fuzz/zelto4.dict -max_len="$lunghezza" \
    -timeout=10 -report_slow_units="$lento" -rss_limit_mb=3072 -max_total_time="$secondi" \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" 2>&1 | tee "$dir/$bersaglio.log" | tail -n 40
}
fuzza fuzz_ricezione fuzz/corpus $((192 * 1024))
fuzza fuzz_testi fuzz/corpus_testi 4096
# The slowest input of what the fuzzers made, replayed without libFuzzer.
"$dir/riproduci" "$dir/corpus_fuzz_ricezione"
"$dir/riproduci_testi" "$dir/corpus_fuzz_testi"
if compgen -G "$dir/findings/slow-unit-*" >/dev/null; then
  echo "inputs slower than $lento s (in $dir/findings/):" >&2
  ls "$dir/findings"/slow-unit-* >&2
  exit 1
fi
echo "fuzzing clean; anything it had found would be in $dir/findings/"
