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

server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ "${NIMBORA_REAL_WEB:-0}" != 1 ]; then
  log=$(mktemp)
  build/nimbora-fakeweb --port 0 >"$log" 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 1 50); do
    port=$(grep -o '127\.0\.0\.1:[0-9]\+' "$log" | head -n1 | cut -d: -f2 || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "sample data server did not start:"; cat "$log"; exit 1; }
  export http_proxy="http://127.0.0.1:$port" HTTP_PROXY="http://127.0.0.1:$port"
  unset no_proxy NO_PROXY
  echo "Sample data server on 127.0.0.1:$port"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec build/nimbora "$@"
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
