#!/usr/bin/env bash
# A notification area that restarts makes the icon's window anew, and the
# new one takes the program's title: a second start after that still hands
# over to the widget (brings it forward, ends with status 0, creates no
# window), never to the icon's window.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# The notification area, started (and ended) by this test.
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false >/dev/null 2>&1 &
  tray=$!
}
stop_tray() { kill "$tray" && wait "$tray" 2>/dev/null; }
no_tray_icon() { ! tray_icon_window && [ -z "$(docked_icons)" ]; }

# The program's windows the window manager leaves alone, inside a panel.
docked_icons() {
  local w
  for w in $(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -children -id "$w" | grep -q '^ *Parent window id: .*(the root window)' && continue
    echo "$w"
  done
}
an_icon_docked() { [ -n "$(docked_icons)" ]; }

active_window() { xdotool getactivewindow 2>/dev/null; }
is_active() { [ "$(active_window)" = "$1" ]; }

start_tray
"$nimbora" &
first=$!
win=$(wait_for_widget) || { fail "the widget's window did not show"; kill $first; stop_tray; end_x_test; exit 1; }
wait_until 10 an_icon_docked || fail "the icon did not dock in the first notification area"

stop_tray
wait_until 10 no_tray_icon || fail "the icon's window outlived the notification area"
start_tray
if wait_until 20 an_icon_docked; then
  icon=$(docked_icons | head -n1)
  pass "the icon docked again in the restarted notification area ($(window_size "$icon"), titled '$(window_title "$icon")')"
else
  fail "the icon did not dock in the restarted notification area"
fi

# Another window is the active one; the second start must bring the widget
# forward, which only a handover to the widget does.
xev -geometry 300x200+200+200 >/dev/null 2>&1 &
other_pid=$!
other_window() { xdotool search --name '^Event Tester$' 2>/dev/null | head -n1; }
other_shown() { [ -n "$(other_window)" ]; }
wait_until 10 other_shown || fail "the other window did not show"
other=$(other_window)
xdotool windowactivate --sync "$other" >/dev/null 2>&1
wait_until 10 is_active "$other" || fail "the other window did not become active (active: $(active_window), other: $other)"

before=$(widget_windows | tr '\n' ' ')
new_clients_windows_during "$work/created" timeout 20 "$nimbora"
created=$(cat "$work/created")
[ "$RUN_STATUS" = 0 ] && pass "the second start ended with status 0" || fail "the second start ended with $RUN_STATUS"
[ -z "$created" ] && pass "the second start created no window" || fail "the second start created windows: $created"
wait_until 10 is_active "$win" && pass "the widget was brought forward" ||
  fail "the widget was not brought forward (active: $(active_window), widget: $win)"
[ "$(widget_windows | tr '\n' ' ')" = "$before" ] && pass "still one widget" ||
  fail "widgets before: $before, after: $(widget_windows | tr '\n' ' ')"

kill $other_pid
wait $other_pid 2>/dev/null
kill $first
wait $first 2>/dev/null
stop_tray
end_x_test
