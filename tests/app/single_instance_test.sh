#!/usr/bin/env bash
# A running widget is found by its window class and title, whatever frames
# the window manager puts around it; a second start hands over and ends
# with status 0 at once, creating no window, whether the first one is
# shown (it comes forward), hidden to the notification area (it comes back
# where it was hidden), or still fetching at start-up.
# Run under each window manager (X_WM): IceWM puts a client two levels
# below the root, the others one; fluxbox and IceWM hold the notification
# area themselves, openbox and xfwm4 get trayer (WITH_TRAY=1).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# A second start hands over at once; it waits (at most 20 s) only for a
# widget that is starting and has no window yet.
quick_ms=5000
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Runs the command, leaving in LAST_TOOK how many milliseconds it took.
timed() {
  local began status
  began=$(now_ms)
  "$@"
  status=$?
  LAST_TOOK=$(($(now_ms) - began))
  return $status
}

# The program's own windows are compared before and after only where it
# has nothing else to do (shown, not while starting or coming back).
second_start() {
  local what=$1 compare=$2 before after created ok=1
  before=$(class_windows | tr '\n' ' ')
  new_clients_windows_during "$work/created" timed timeout 25 "$nimbora"
  created=$(cat "$work/created")
  after=$(class_windows | tr '\n' ' ')
  [ "$RUN_STATUS" = 0 ] || { fail "$what: second start ended with $RUN_STATUS after $LAST_TOOK ms"; ok=0; }
  [ -z "$created" ] || { fail "$what: second start created windows:" $created; ok=0; }
  if [ "$compare" = compare ] && [ "$before" != "$after" ]; then
    fail "$what: the running program's windows changed ($before -> $after)"
    ok=0
  fi
  [ $ok = 1 ] && pass "$what"
}

# Another window, made the active one before a start that must bring the
# widget forward.
xlogo -geometry 200x200+300+300 2>/dev/null &
other_pid=$!
other_window() { xdotool search --class '^XLogo$' 2>/dev/null | head -n1; }
other_shown() { [ -n "$(other_window)" ] && is_viewable "$(other_window)"; }
wait_until 10 other_shown || fail "the other window did not show"
other=$(other_window)
activate_other() {
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  wait_until 10 is_active "$other" || fail "$1: the other window did not become active"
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

activate_other "second start while shown"
second_start "second start while shown" compare
((LAST_TOOK < quick_ms)) && pass "it handed over in $LAST_TOOK ms" || fail "it took $LAST_TOOK ms to hand over"
is_viewable "$win" && pass "shown widget stays shown" || fail "shown widget became $(map_state "$win")"
wait_until 10 is_active "$win" && pass "the widget came forward" || fail "the widget is not the active window"

wait_until 20 an_icon_docked || fail "the icon did not dock in the notification area"
read -r x0 y0 < <(window_origin "$win")
if hide_through_menu "$win"; then
  activate_other "second start while hidden"
  second_start "second start while hidden" no-compare
  ((LAST_TOOK < quick_ms)) && pass "it handed over in $LAST_TOOK ms" || fail "it took $LAST_TOOK ms to hand over"
  if wait_until 10 is_viewable "$win"; then
    pass "the hidden widget came back"
    read -r x y < <(window_origin "$win")
    [ "$x $y" = "$x0 $y0" ] && pass "where it was hidden" || fail "at $x,$y, hidden at $x0,$y0"
    wait_until 10 is_active "$win" && pass "in front, the active window" || fail "it is not the active window"
    [ "$(widget_windows | wc -l)" = 1 ] && pass "still one widget" || fail "widgets: $(widget_windows)"
    # Shown the ordinary way: the menu hides it again.
    hide_through_menu "$win" && pass "it hides again through its menu" || fail "it does not hide again"
  else
    fail "the hidden widget stays $(map_state "$win") after a second start"
  fi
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
kill $other_pid; wait $other_pid 2>/dev/null
end_x_test
