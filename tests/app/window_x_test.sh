#!/usr/bin/env bash
# The widget under a real X server with openbox: dragging by a label with
# real pointer events (edge snapping at 9 px, none at 10 px, a save after
# the release) and the opacity property while hovering and after leaving.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"
check() { if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi; }
# Waits (about 5 s at most) until the command prints the expected value,
# then checks it: check_soon <what> <expected> <command...>
check_soon() {
  local what=$1 expected=$2 end=$((SECONDS + 6))
  shift 2
  while ((SECONDS < end)) && [ "$("$@")" != "$expected" ]; do
    sleep 0.05
  done
  check "$what" "$("$@")" "$expected"
}

"$nimbora" &
app=$!
win=$(wait_for_widget) || { fail "no widget window"; kill $app; kill $web; exit 1; }

position() { xwininfo -id "$win" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }
opacity() { xprop -id "$win" _NET_WM_WINDOW_OPACITY | awk '{print $NF}'; }

# The sizes the window manager gets in _NET_WM_ICON, smallest first.
icon_sizes() {
  xprop -id "$win" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*= *//' | tr ',' '\n' | awk '
    { v[n++] = $1 + 0 }
    END { i = 0; while (i + 1 < n && v[i] > 0) { print v[i] "x" v[i + 1]; i += 2 + v[i] * v[i + 1] } }' |
    sort -n | tr '\n' ' '
}
check_soon "the window manager gets the icon in every size" "16x16 32x32 48x48 64x64 128x128 256x256 " icon_sizes

width=$(xwininfo -root | awk '/Width:/ {print $2}')
check_soon "starts at the top-right corner" "$((width - 160)),0" position

# Grab the place label 60 px from the widget's left edge and 10 px down.
drag_to_left() {
  local target=$1 start
  start=$(position)
  xdotool mousemove $(( ${start%,*} + 60 )) $(( ${start#*,} + 10 ))
  sleep 0.2
  xdotool mousedown 1
  for x in 1200 800 400 $((target + 60 + 30)) $((target + 60)); do
    xdotool mousemove "$x" 10
    sleep 0.1
  done
  xdotool mouseup 1
}

drag_to_left 10
check_soon "10 px from the edge stays where the pointer puts it" "10,0" position
check_soon "the release saved the position" 10 stored window_left
drag_to_left 9
check_soon "9 px from the edge snaps to it" "0,0" position
check_soon "the release saved the snapped position" 0 stored window_left

xdotool mousemove 50 50
xdotool mousemove 55 52
check_soon "opaque while the pointer moves over it" 4294967295 opacity
xdotool mousemove 900 600
check_soon "idle opacity after leaving (Transparency 160)" 2694881440 opacity

kill $app; wait $app 2>/dev/null
end_x_test
