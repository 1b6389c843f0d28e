#!/usr/bin/env bash
# Builds and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
for b in build/bench/*/bench_*; do
  [ -x "$b" ] && "$b"
done
