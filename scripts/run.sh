#!/usr/bin/env bash
# Installs what is needed, builds, and runs the widget.
#  - Without NIMBORA_REAL_WEB=1 the widget talks to the bundled sample data
#    server on loopback instead of the real web.
#  - Without a display it runs under Xvfb and writes a screenshot to
#    nimbora-screenshot.png (and nimbora-screenshot-full.png) instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh nimbora nimbora-fakeweb

source scripts/fakeweb-env.sh
FAKEWEB_PID=
trap '[ -n "$FAKEWEB_PID" ] && kill "$FAKEWEB_PID" 2>/dev/null || true' EXIT
# A signal ends the script through its exit trap too.
trap 'exit 130' INT TERM HUP

if [ "${NIMBORA_REAL_WEB:-0}" != 1 ]; then
  start_fakeweb build/nimbora-fakeweb
  echo "Sample data server on 127.0.0.1:$FAKEWEB_PORT"
fi

if [ -n "${DISPLAY:-}" ]; then
  # Not exec: the sample server is stopped (exit trap) when the widget ends.
  status=0
  build/nimbora "$@" || status=$?
  exit "$status"
fi

echo "No display: running under Xvfb and taking a screenshot."
export NIMBORA_ARGS="$*"
WITH_TRAY=1 bash scripts/with-x.sh bash -c '
  build/nimbora $NIMBORA_ARGS &
  pid=$!
  sleep "${NIMBORA_SHOT_DELAY:-6}"
  import -window root nimbora-screenshot-full.png
  w=$(xwininfo -root | awk "/Width:/ {print \$2}")
  convert nimbora-screenshot-full.png -crop 240x170+$((w-240))+0 +repage nimbora-screenshot.png
  kill $pid 2>/dev/null; wait $pid 2>/dev/null || true'
echo "Screenshot written to nimbora-screenshot.png"
