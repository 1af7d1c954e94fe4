#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs them.
#   fuzz/run.sh [SECONDS [TARGET...]]   each target SECONDS (default 10); every target when none is named
# New inputs libFuzzer finds go to build-fuzz/corpus/TARGET; the committed seeds in fuzz/corpus are read only.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ScoreRecord MessageOfTheDay ServicesFile KeyList Options StoreOpen ReplayFile)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARVERS_FUZZ=ON \
  -DSKARVERS_TESTS=OFF -DSKARVERS_BENCH=OFF -DSKARVERS_WERROR="${SKARVERS_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "fuzz $t: ${seconds} s"
  (cd build-fuzz && "./fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "corpus/$t" "../fuzz/corpus/$t" 2>"fuzz_$t.log") || { tail -40 "build-fuzz/fuzz_$t.log"; exit 1; }
  grep -E "^#[0-9]+ *DONE" "build-fuzz/fuzz_$t.log" | tail -1 || true
done
