# Sourced: start_fakeweb BINARY [ARGS...] starts the sample data server on a
# free loopback port, waits (bounded) until it listens, and points this
# shell's http_proxy at it. FAKEWEB_PID and FAKEWEB_PORT hold what it started.
start_fakeweb() {
  local binary=$1
  shift
  local log
  log=$(mktemp)
  "$binary" --port "${FAKEWEB_PORT:-0}" "$@" >"$log" 2>&1 &
  FAKEWEB_PID=$!
  FAKEWEB_PORT=
  for _ in $(seq 1 50); do
    FAKEWEB_PORT=$(grep -o '127\.0\.0\.1:[0-9]\+' "$log" | head -n1 | cut -d: -f2 || true)
    [ -n "$FAKEWEB_PORT" ] && break
    sleep 0.1
  done
  if [ -z "$FAKEWEB_PORT" ]; then
    echo "sample data server did not start:" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  export http_proxy="http://127.0.0.1:$FAKEWEB_PORT" HTTP_PROXY="http://127.0.0.1:$FAKEWEB_PORT"
  unset no_proxy NO_PROXY
}
