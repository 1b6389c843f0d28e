# Helpers for the tests that drive the whole program under X (sourced).
# Every window of the program carries the class TForm1 (the about screen,
# the tray icon, menus); the widget is the one titled exactly "Nimbora+",
# 160 x 120, as a second start of the program looks for it.

# The frame of every such test, called with the test's own arguments (the
# program, the sample data server): a work folder that holds the settings
# and is the working directory, the sample data server running (web, port)
# and a count of failures; end_x_test stops the server, removes the folder
# and ends with the verdict.
begin_x_test() {
  nimbora=$1
  fakeweb=$2
  shift 2 # what is left goes to the sample data server
  work=$(mktemp -d)
  export XDG_CONFIG_HOME=$work/config
  cd "$work" || exit 1
  failures=0
  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/fakeweb-env.sh"
  start_fakeweb "$fakeweb" "$@" || exit 1
  web=$FAKEWEB_PID
  port=$FAKEWEB_PORT
}
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
end_x_test() {
  kill $web
  wait $web 2>/dev/null
  rm -rf "$work"
  echo "$failures failed"
  [ "$failures" = 0 ]
}

# A value the widget saved in its settings file (the key in any letter case).
stored() { grep -i "^$1=" "$XDG_CONFIG_HOME/Kordex/Nimbora2.conf" | head -n1 | cut -d= -f2-; }

# Runs the command until it succeeds, for at most about $1 seconds (of
# the clock: on a busy machine one try may take a while).
wait_until() {
  local end=$((SECONDS + $1 + 1))
  shift
  while ((SECONDS < end)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  "$@" >/dev/null 2>&1
}

# Every window of the class, shown or not, at any depth, sorted.
class_windows() { xdotool search --class '^TForm1$' 2>/dev/null | sort -n; }

# The title exactly as stored (_NET_WM_NAME, UTF-8), quotes removed.
window_title() {
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

window_size() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}'; }
is_viewable() { [ "$(map_state "$1")" = IsViewable ]; }
is_unmapped() { [ "$(map_state "$1")" = IsUnMapped ]; }

# The widgets' windows: class TForm1, title "Nimbora+", 160 x 120.
widget_windows() {
  local w
  for w in $(class_windows); do
    [ "$(window_title "$w")" = "Nimbora+" ] && [ "$(window_size "$w")" = 160x120 ] && echo "$w"
  done
  return 0
}

# Prints the widget's window once there is exactly one and it is on the
# screen; fails after about 30 seconds.
one_widget_shown() {
  local list
  list=$(widget_windows)
  [ -n "$list" ] && [ "$(wc -l <<<"$list")" = 1 ] && is_viewable "$list"
}
wait_for_widget() { wait_until 30 one_widget_shown && widget_windows; }

# The program's open popup menu, if any: a shown TForm1 window that the
# window manager leaves alone (override-redirect) and that sits right on
# the root (the tray icon is override-redirect too, but inside the panel).
popup_menu() {
  local w
  for w in $(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -children -id "$w" | grep -q '^ *Parent window id: .*(the root window)' || continue
    echo "$w"
    return 0
  done
  return 1
}

no_popup_menu() { ! popup_menu; }

# Closes an open menu with Escape (or, should it not take keys, a click on
# the empty desktop) and waits until it is gone.
close_menu() {
  xdotool key Escape
  wait_until 3 no_popup_menu && return 0
  xdotool mousemove 5 540 click 1
  wait_until 3 no_popup_menu
}

# How many of the program's menus are open (a submenu is a window of its own).
popup_menus_open() {
  local w n=0
  for w in $(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -children -id "$w" | grep -q '^ *Parent window id: .*(the root window)' || continue
    n=$((n + 1))
  done
  echo $n
}
submenu_open() { [ "$(popup_menus_open)" -ge 2 ]; }

# Hides the widget as a user does: a real right-click on it opens its
# menu, whose first item "Tálcára" is clicked (its access key T is gone
# once the widget has come back: the caption set then carries none);
# waits until the window is unmapped.
hide_through_menu() {
  local win=$1 x y menu
  read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
  xdotool mousemove $((x + 80)) $((y + 60)) click 3
  wait_until 5 popup_menu || { echo "the widget's menu did not open"; return 1; }
  menu=$(popup_menu)
  read -r x y < <(window_origin "$menu")
  xdotool mousemove $((x + 40)) $((y + 10)) click 1
  wait_until 5 is_unmapped "$win" || { echo "the widget did not hide"; return 1; }
  wait_until 5 no_popup_menu
}

# The X client that owns a window: the server hands each connection its own
# range of resource ids, the bits above the low 21 (Xvfb's default of 256
# clients).
client_of() { echo $(($1 >> 21)); }

# Every client owning a window anywhere on the screen now.
clients_with_windows() {
  xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*' | while read -r w; do client_of "$w"; done | sort -un
}

# Marks a point in the event log: a property change on the root, made
# again until the log shows it (the watcher may not listen yet).
mark_log() {
  local i
  for ((i = 0; i < 100; i++)); do
    xprop -root -f "$2" 8s -set "$2" "$i"
    grep -q "($2)" "$1" && return 0
    sleep 0.05
  done
  return 1
}

# Runs the command while watching the root window, and writes to the file
# $1 the windows that clients new to the screen created meanwhile (one a
# line): a program that creates any window while it runs shows up there,
# however briefly the window lived. The command's status is left in
# $RUN_STATUS.
new_clients_windows_during() {
  local out=$1 log known watcher w
  shift
  log=$(mktemp)
  : >"$out"
  known=$(clients_with_windows)
  stdbuf -oL xev -root -event substructure -event property >"$log" 2>/dev/null &
  watcher=$!
  if ! mark_log "$log" _NIMBORA_TEST_WATCH_BEGIN; then
    echo "the watcher did not start" >&2
    kill $watcher
    RUN_STATUS=255
    return 1
  fi
  "$@"
  RUN_STATUS=$?
  mark_log "$log" _NIMBORA_TEST_WATCH_END || echo "the watcher fell behind" >&2
  kill $watcher
  wait $watcher 2>/dev/null
  for w in $(grep -A1 '^CreateNotify event' "$log" | grep -o 'parent 0x[0-9a-f]*, window 0x[0-9a-f]*' | awk '{print $4}'); do
    grep -qx "$(client_of "$w")" <<<"$known" || echo "$w" >>"$out"
  done
  rm -f "$log"
}

# The notification-area icon's window: class TForm1, titled "TForm1",
# 22 x 22, shown inside the panel.
tray_icon_window() {
  local w
  for w in $(class_windows); do
    [ "$(window_title "$w")" = TForm1 ] || continue
    [ "$(window_size "$w")" = 22x22 ] && is_viewable "$w" && echo "$w" && return 0
  done
  return 1
}

# The program's shown window with exactly this title (the about screen is
# "SplashScreen", the dialogs "Nimbora+ Városlista" and "Beállítások").
titled_window_shown() {
  local w
  for w in $(class_windows); do
    [ "$(window_title "$w")" = "$1" ] && is_viewable "$w" && echo "$w" && return 0
  done
  return 1
}

# The about screen's window while it is shown.
about_screen_shown() { titled_window_shown SplashScreen; }

window_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'; }

# A real right-click in the middle of the window.
right_click_on() {
  local x y w h
  read -r x y < <(window_origin "$1")
  read -r w h < <(window_size "$1" | tr x ' ')
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 3
}

# A notification area as a panel at the bottom-right corner: trayer,
# started (and ended by stop_tray) by the test itself; $tray is its process.
start_trayer() {
  trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false >/dev/null 2>&1 &
  tray=$!
}
stop_tray() { kill "$tray" && wait "$tray" 2>/dev/null; }

# The program's windows the window manager leaves alone, inside a panel:
# the notification-area icon once the area has taken it in.
docked_icons() {
  local w
  for w in $(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null); do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -children -id "$w" | grep -q '^ *Parent window id: .*(the root window)' && continue
    echo "$w"
  done
}
an_icon_docked() { [ -n "$(docked_icons)" ]; }
no_icon_docked() { [ -z "$(docked_icons)" ]; }

active_window() { xdotool getactivewindow 2>/dev/null; }
is_active() { [ "$(active_window)" = "$1" ]; }

# The tray hint for what the widget shows of the sample server (read as the
# widget reads it, by nimbora --once), as plain text: its line break a line
# feed.
tray_hint_as_plain_text() {
  "$nimbora" --once --format json | /usr/bin/python3 -c '
import json, sys
r = json.load(sys.stdin)
sys.stdout.write("Nimbora+  [%s]\n%s  -  %s" % (r["place"], r["temperature"], r["sky"]))'
}

# A StatusNotifier item's tooltip title (its ToolTip property, read over
# the session bus as a host reads it); $1 is the item's bus name.
item_tooltip() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../support/statusnotifiertooltip.py" "$1"; }
