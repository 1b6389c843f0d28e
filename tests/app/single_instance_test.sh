#!/usr/bin/env bash
# A running widget is found by its window class and title; a second start
# hands over and ends with status 0, creating no window, whether the first
# one is shown, hidden, or still fetching at start-up.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# The program's own windows are compared before and after only where it
# has nothing else to do (shown or hidden, not while starting).
second_start() {
  local what=$1 compare=$2 before after created ok=1
  before=$(class_windows | tr '\n' ' ')
  new_clients_windows_during "$work/created" timeout 20 "$nimbora"
  created=$(cat "$work/created")
  after=$(class_windows | tr '\n' ' ')
  [ "$RUN_STATUS" = 0 ] || { fail "$what: second start ended with $RUN_STATUS"; ok=0; }
  [ -z "$created" ] || { fail "$what: second start created windows:" $created; ok=0; }
  if [ "$compare" = compare ] && [ "$before" != "$after" ]; then
    fail "$what: the running program's windows changed ($before -> $after)"
    ok=0
  fi
  [ $ok = 1 ] && pass "$what"
}

"$nimbora" &
first=$!
win=$(wait_for_widget) || { fail "the widget's window did not show"; kill $first; exit 1; }

class=$(xprop -id "$win" WM_CLASS)
case "$class" in *'"TForm1"'*) pass "window class TForm1";; *) fail "WM_CLASS is $class";; esac
title=$(xprop -id "$win" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Nimbora+"' ] && pass "title Nimbora+" || fail "title is $title"
opacity=$(xprop -id "$win" _NET_WM_WINDOW_OPACITY | awk '{print $NF}')
[ "$opacity" = 3368601800 ] && pass "opacity 200 at start" || fail "opacity property is $opacity"
[ "$(window_size "$win")" = 160x120 ] && pass "size 160x120" || fail "size is $(window_size "$win")"

second_start "second start while shown" compare
is_viewable "$win" && pass "shown widget stays shown" || fail "shown widget became $(map_state "$win")"

if hide_through_menu "$win"; then
  second_start "second start while hidden" compare
  is_unmapped "$win" && pass "hidden widget stays hidden" || fail "hidden widget became $(map_state "$win")"
else
  fail "could not hide the widget through its menu"
fi

kill $first; wait $first 2>/dev/null

# During the first start's fetch: the feed answers slowly, the about screen
# is up, and the widget's window already exists, not yet shown.
splash_windows() {
  local w
  for w in $(class_windows); do [ "$(window_title "$w")" = SplashScreen ] && is_viewable "$w" && echo "$w"; done
  return 0
}
starting() { [ -n "$(splash_windows)" ] && [ -n "$(widget_windows)" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
kill $web; wait $web 2>/dev/null
# Every answer comes this long after its request, so none before this long
# after the launch. The about screen is no sign of the fetch once the second
# start is over: the widget shows itself after 3 s at most, answers or not.
hold_ms=30000
FAKEWEB_PORT=$port start_fakeweb "$fakeweb" --delay-ms $hold_ms || exit 1
web=$FAKEWEB_PID
launched=$(now_ms)
"$nimbora" &
first=$!
if wait_until 10 starting; then
  second_start "second start during the first start's fetch" no-compare
  (($(now_ms) - launched < hold_ms)) || fail "the fetch ended before the second start did: the case above proves nothing"
else
  fail "the first start showed no about screen with the widget's window behind it"
fi
kill $first; wait $first 2>/dev/null
end_x_test
