#!/usr/bin/env bash
# Redraws every picture (1x and 2x) into pictures/png and rewrites
# pictures/pictures.qrc. Usage: pictures/regenerate.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-picturegen}"
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target picturegen -j2
QT_QPA_PLATFORM=offscreen "$build/picturegen" --dir "$here"
