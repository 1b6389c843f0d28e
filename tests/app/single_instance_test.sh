#!/usr/bin/env bash
# A running widget is found by its window class and title; a second start
# hands over and ends with status 0, creating no window, whether the first
# one is shown, hidden, or still fetching at start-up.
set -u
here=$(cd "$(dirname "$0")" && pwd)
nimbora=$1
fakeweb=$2
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

source "$here/../../scripts/fakeweb-env.sh"
start_fakeweb "$fakeweb" || exit 1
web=$FAKEWEB_PID
port=$FAKEWEB_PORT

widget_windows() { xdotool search --all --class '^TForm1$' --name '^Nimbora\+$' 2>/dev/null; }

wait_for_window() {
  for _ in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

second_start() {
  local before after status
  before=$(widget_windows | sort | tr '\n' ' ')
  timeout 20 "$nimbora"
  status=$?
  after=$(widget_windows | sort | tr '\n' ' ')
  [ "$status" = 0 ] || fail "$1: second start ended with $status"
  [ "$before" = "$after" ] || fail "$1: second start changed the windows ($before -> $after)"
  [ "$status" = 0 ] && [ "$before" = "$after" ] && pass "$1"
}

"$nimbora" &
first=$!
win=$(wait_for_window) || { fail "the widget's window did not show"; kill $first; exit 1; }

class=$(xprop -id "$win" WM_CLASS)
case "$class" in *'"TForm1"'*) pass "window class TForm1";; *) fail "WM_CLASS is $class";; esac
title=$(xprop -id "$win" _NET_WM_NAME)
case "$title" in *'"Nimbora+"'*) pass "title Nimbora+";; *) fail "title is $title";; esac
opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY | awk '{print $NF}')
[ "$opacity" = 3368601800 ] && pass "opacity 200 at start" || fail "opacity property is $opacity"
geometry=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = 160x120 ] && pass "size 160x120" || fail "size is $geometry"

second_start "second start while shown"

xdotool windowunmap "$win"
sleep 0.5
second_start "second start while hidden"
state=$(xwininfo -id "$win" | awk '/Map State:/ {print $3}')
[ "$state" = IsUnMapped ] && pass "hidden widget stays hidden" || fail "hidden widget became $state"

kill $first; wait $first 2>/dev/null

# During the first start's fetch: the feed answers slowly, yet the main
# window already exists.
kill $web; wait $web 2>/dev/null
FAKEWEB_PORT=$port start_fakeweb "$fakeweb" --delay-ms 3000 || exit 1
web=$FAKEWEB_PID
"$nimbora" &
first=$!
sleep 1.5
second_start "second start during the first start's fetch"
kill $first; wait $first 2>/dev/null
kill $web; wait $web 2>/dev/null
rm -rf "$work"
echo "$failures failed"
[ "$failures" = 0 ]
