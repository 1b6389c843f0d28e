#!/usr/bin/env bash
# Writes one overview picture of every committed PNG with its name.
# Usage: pictures/contact-sheet.sh [out.png] [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
out="${1:-$root/contact-sheet.png}"
build="${2:-$root/build-picturegen}"
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target picturegen -j2
QT_QPA_PLATFORM=offscreen "$build/picturegen" --dir "$here" --contact-sheet "$out"
echo "$out"
