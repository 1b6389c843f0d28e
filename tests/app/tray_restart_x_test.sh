#!/usr/bin/env bash
# A notification area that restarts makes the program make the icon's
# window anew, and the new one takes the program's title (as does the one
# made when the widget hides to the area): a second start still hands over
# to the widget (brings a shown one forward, a hidden one back, ends with
# status 0, creates no window), never to the icon's window.
# Under trayer, and under a bare notification area whose icons are direct
# children of a window right on the root, where a search for the widget's
# window meets them.
#
#   tray_restart_x_test.sh NIMBORA FAKEWEB BARE-NOTIFICATION-AREA
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
bare_area=$3
begin_x_test "$1" "$2"

# The notification area, started (and ended) by this test.
start_bare_area() {
  "$bare_area" 1600 1040 &
  tray=$!
}

# Another window, made the active one.
xev -geometry 300x200+200+200 >/dev/null 2>&1 &
other_pid=$!
other_window() { xdotool search --name '^Event Tester$' 2>/dev/null | head -n1; }
other_shown() { [ -n "$(other_window)" ]; }
wait_until 10 other_shown || fail "the other window did not show"
other=$(other_window)
activate_other() {
  xdotool windowactivate --sync "$other" >/dev/null 2>&1
  wait_until 10 is_active "$other" || fail "$1: the other window did not become active"
}

# Runs the command and writes to $1 the windows (decimal) that clients
# asked the window manager to activate meanwhile.
activations_during() {
  local out=$1 log watcher
  shift
  log=$(mktemp)
  stdbuf -oL xev -root -event substructure -event property >"$log" 2>/dev/null &
  watcher=$!
  mark_log "$log" _NIMBORA_TEST_WATCH_BEGIN || echo "the watcher did not start" >&2
  "$@"
  RUN_STATUS=$?
  mark_log "$log" _NIMBORA_TEST_WATCH_END || echo "the watcher fell behind" >&2
  kill $watcher
  wait $watcher 2>/dev/null
  # A client message's window, on the line before its type (the root's
  # property of the same name changes too: not a request).
  awk '/^ClientMessage event/ { match($0, /window 0x[0-9a-f]+/); w = substr($0, RSTART + 7, RLENGTH - 7); next }
       w != "" && /\(_NET_ACTIVE_WINDOW\)/ { print w } { w = "" }' "$log" | while read -r id; do
    echo $((id))
  done >"$out"
  rm -f "$log"
}

# A second start; $2: shown (the widget must come forward) or hidden (the
# widget must come back; no other window may be asked to come forward).
second_start() {
  local what=$1 state=$2 before created asked
  before=$(widget_windows | tr '\n' ' ')
  [ "$state" = shown ] && activate_other "$what"
  new_clients_windows_during "$work/created" activations_during "$work/asked" timeout 20 "$nimbora"
  created=$(cat "$work/created")
  asked=$(sort -u "$work/asked" | tr '\n' ' ')
  [ "$RUN_STATUS" = 0 ] || fail "$what: the second start ended with $RUN_STATUS"
  [ -z "$created" ] || fail "$what: the second start created windows: $created"
  if [ "$state" = shown ]; then
    [ "$asked" = "$win " ] && pass "$what: only the widget was asked to come forward" ||
      fail "$what: asked to come forward: '$asked', the widget is $win"
    wait_until 10 is_active "$win" && pass "$what: the widget is the active window" ||
      fail "$what: the widget was not brought forward (active: $(active_window))"
  else
    [ -z "$asked" ] || [ "$asked" = "$win " ] && pass "$what: no other window was asked to come forward" ||
      fail "$what: asked to come forward: '$asked', the widget is $win"
    wait_until 10 is_viewable "$win" && pass "$what: the hidden widget came back" ||
      fail "$what: the widget is $(map_state "$win")"
  fi
  [ "$(widget_windows | tr '\n' ' ')" = "$before" ] || fail "$what: widgets before: $before, after: $(widget_windows)"
}

# Restores the hidden widget as a user does: a double-click on its icon.
restore_through_icon() {
  local icon x y
  icon=$(docked_icons | head -n1)
  read -r x y < <(window_origin "$icon")
  xdotool mousemove $((x + 12)) $((y + 12)) click --repeat 2 --delay 80 1
  wait_until 10 is_viewable "$win" || { fail "the widget was not restored through its icon"; return 1; }
}

for area in trayer bare_area; do
  start_$area
  "$nimbora" &
  first=$!
  if ! win=$(wait_for_widget); then
    fail "$area: the widget's window did not show"
    kill $first
    stop_tray
    continue
  fi
  wait_until 10 an_icon_docked || fail "$area: the icon did not dock"
  stop_tray
  wait_until 10 no_icon_docked || fail "$area: the icon's window outlived the notification area"
  start_$area
  if wait_until 20 an_icon_docked; then
    icon=$(docked_icons | head -n1)
    pass "$area: the icon docked again after the restart ($(window_size "$icon"), titled '$(window_title "$icon")')"
  else
    fail "$area: the icon did not dock after the restart"
  fi
  second_start "$area restarted, widget shown" shown
  if hide_through_menu "$win"; then
    wait_until 10 an_icon_docked
    second_start "$area restarted, widget hidden" hidden
    if hide_through_menu "$win"; then
      wait_until 10 an_icon_docked
      restore_through_icon && second_start "$area restarted, widget hidden and restored" shown
    else
      fail "$area: could not hide the widget again through its menu"
    fi
  else
    fail "$area: could not hide the widget through its menu"
  fi
  kill $first
  wait $first 2>/dev/null
  stop_tray
  wait_until 10 no_icon_docked
done

kill $other_pid
wait $other_pid 2>/dev/null
end_x_test
