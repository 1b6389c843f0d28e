#!/usr/bin/env bash
# Builds and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
for b in build/bench/*/bench_*; do
  [ -x "$b" ] && "$b"
done
# The settings' part at a whole start: a 16 MiB settings file against none.
scripts/with-x.sh bash bench/settings/large-file-start.sh build/nimbora build/nimbora-fakeweb
