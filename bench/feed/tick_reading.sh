#!/usr/bin/env bash
# Instructions (callgrind) and heap (massif) of one tick's reading of the
# month page and of the feed document: bench/feed/tick_reading.sh [build].
# Heap is the peak a mode reaches above what the inputs alone hold, with
# the allocator's overhead per block.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bin=$build/bench/feed/bench_tick_reading
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" write "$work"

peak() {
  valgrind --tool=massif --peak-inaccuracy=0 --massif-out-file="$work/massif.$1" "$bin" "$1" "$work" \
    >/dev/null 2>&1
  # Useful bytes and the allocator's own per block, at the highest snapshot.
  awk -F= '/^mem_heap_B=/ { b = $2 } /^mem_heap_extra_B=/ { if (b + $2 > max) max = b + $2 }
           END { print max }' "$work/massif.$1"
}

base=$(peak none)
printf '%-12s %14s %16s\n' mode instructions 'heap added (B)'
for mode in almanac almanac100k feed; do
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$mode" --toggle-collect='*read*Once*' \
    "$bin" "$mode" "$work" >/dev/null 2>"$work/callgrind.$mode.log"
  ir=$(sed -n 's/.*Collected : //p' "$work/callgrind.$mode.log")
  printf '%-12s %14s %16s\n' "$mode" "$ir" $(($(peak "$mode") - base))
done
