#!/usr/bin/env bash
# Starts close together: exactly one becomes the widget and counts its
# start; every other one hands over and ends with status 0, whether they
# start at the same moment or a tenth of a second apart. A lock left by a
# killed widget does not keep the next start from becoming the widget.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

settings=$XDG_CONFIG_HOME/Kordex/Nimbora2.conf
stored_count() { grep -i '^startcount=' "$settings" 2>/dev/null | head -n1 | cut -d= -f2; }
count_is() { [ "$(stored_count)" = "$1" ]; }
widget_count() { widget_windows | grep -c .; }
running() { kill -0 "$1" 2>/dev/null; }
no_program_windows() { [ -z "$(class_windows)" ]; }

# Starts the program $1 times, $2 seconds apart, with startcount 10 stored.
# Exactly one widget must show and store startcount 11, the others end
# with status 0, and a moment later there is still one widget.
starts() {
  local n=$1 gap=$2 what=$3 pids=() i pid widget="" ended=0 status
  mkdir -p "$(dirname "$settings")"
  printf '[General]\nstartcount=10\n' >"$settings"
  for ((i = 0; i < n; i++)); do
    "$nimbora" &
    pids+=($!)
    ALL_PIDS+=($!)
    [ "$gap" = 0 ] || sleep "$gap"
  done
  wait_for_widget >/dev/null || fail "$what: no single widget showed ($(widget_count) widgets)"
  # All but the widget end; waited for together, bounded.
  at_most_one_running() {
    local p n=0
    for p in "${pids[@]}"; do running "$p" && n=$((n + 1)); done
    ((n <= 1))
  }
  wait_until 25 at_most_one_running
  for pid in "${pids[@]}"; do
    if ! running "$pid"; then
      wait "$pid"
      status=$?
      [ "$status" = 0 ] || fail "$what: a start that handed over ended with $status"
      ended=$((ended + 1))
    else
      [ -z "$widget" ] || fail "$what: two starts kept running"
      widget=$pid
    fi
  done
  [ "$ended" = $((n - 1)) ] && pass "$what: $ended of $n starts handed over and ended with status 0" ||
    fail "$what: $ended of $n starts ended"
  wait_until 10 count_is 11 && pass "$what: the start was counted once" ||
    fail "$what: stored startcount is $(stored_count), expected 11"
  [ "$(widget_count)" = 1 ] && pass "$what: one widget" || fail "$what: $(widget_count) widgets"
  WIDGET_PID=$widget
}

# Ends every start still running (after a failure there may be several).
ALL_PIDS=()
stop_all() {
  local pid
  for pid in "${ALL_PIDS[@]}"; do
    running "$pid" && kill "$pid" && wait "$pid" 2>/dev/null
  done
  ALL_PIDS=()
  wait_until 10 no_program_windows
}

starts 3 0 "three starts at the same moment"
stop_all
starts 2 0.1 "two starts a tenth of a second apart"

# The widget is killed and leaves its lock behind; the next start still
# becomes the widget.
[ -n "$WIDGET_PID" ] && kill -9 "$WIDGET_PID" && wait "$WIDGET_PID" 2>/dev/null
stop_all
lockfile=$XDG_CONFIG_HOME/Kordex/Nimbora2.lock
[ -e "$lockfile" ] && pass "a killed widget leaves its lock" || fail "no lock file at $lockfile"
ALL_PIDS=()
"$nimbora" &
ALL_PIDS+=($!)
wait_for_widget >/dev/null && pass "the next start becomes the widget despite the left-over lock" ||
  fail "no widget after a killed one left its lock"
stop_all

end_x_test
