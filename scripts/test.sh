#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)
# The fuzz targets briefly (ten seconds each, about a minute in all), so an
# input that once crashed a reader (fuzz/regressions/) is replayed every run.
bash scripts/fuzz.sh 10
