#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a bounded
# time: scripts/fuzz.sh [seconds-per-target] (default 60).
#
# Each target reads its seed corpus (written afresh from the sample data),
# the inputs it found in earlier runs (build-fuzz/corpus/<target>) and the
# committed regression inputs (fuzz/regressions/<target>). A crash stops the
# run with the input saved as build-fuzz/crash-<target>-*; once fixed, copy
# it into fuzz/regressions/<target>/ so every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(fuzz_textlines fuzz_feed fuzz_almanac fuzz_settings fuzz_settings_keep fuzz_feedaddress fuzz_completion)

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$PWD")} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DNIMBORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_seeds "${targets[@]}"

rm -rf build-fuzz/seeds
build-fuzz/fuzz/fuzz_seeds build-fuzz/seeds

# The settings targets write scratch files per input: in memory, where
# there is such a folder, that costs half as much.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=()
status=0
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  regressions=fuzz/regressions/$t
  mkdir -p "$corpus" "$regressions" build-fuzz/seeds/$t
  log=build-fuzz/$t.log
  # Bounded input size and memory: the readers' own bounds are tested
  # elsewhere; here the breadth of inputs counts.
  if build-fuzz/fuzz/$t -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$t-" \
      "$corpus" build-fuzz/seeds/$t "$regressions" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $log)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  summary+=("$t: $runs executions, $result")
done
printf '%s\n' "${summary[@]}"
exit $status
