#!/usr/bin/env bash
# The widget under a real X server with openbox: dragging by a label with
# real pointer events (edge snapping at 9 px, none at 10 px, a save after
# the release) and the opacity property while hovering and after leaving.
set -u
here=$(cd "$(dirname "$0")" && pwd)
nimbora=$1
fakeweb=$2
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi; }

source "$here/../../scripts/fakeweb-env.sh"
start_fakeweb "$fakeweb" || exit 1
web=$FAKEWEB_PID
port=$FAKEWEB_PORT

"$nimbora" &
app=$!
win=
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --class '^TForm1$' 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { fail "no widget window"; kill $app; kill $web; exit 1; }
sleep 0.5

position() { xwininfo -id "$win" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }
opacity() { xprop -id "$win" _NET_WM_WINDOW_OPACITY | awk '{print $NF}'; }
stored() { grep -i "^$1=" "$XDG_CONFIG_HOME/Kordex/Nimbora2.conf" | head -n1 | cut -d= -f2; }

width=$(xwininfo -root | awk '/Width:/ {print $2}')
check "starts at the top-right corner" "$(position)" "$((width - 160)),0"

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
  sleep 0.5
}

drag_to_left 10
check "10 px from the edge stays where the pointer puts it" "$(position)" "10,0"
check "the release saved the position" "$(stored window_left)" "10"
drag_to_left 9
check "9 px from the edge snaps to it" "$(position)" "0,0"
check "the release saved the snapped position" "$(stored window_left)" "0"

xdotool mousemove 50 50
sleep 0.3
xdotool mousemove 55 52
sleep 0.3
check "opaque while the pointer moves over it" "$(opacity)" 4294967295
xdotool mousemove 900 600
sleep 0.5
check "idle opacity after leaving (Transparency 160)" "$(opacity)" 2694881440

kill $app; wait $app 2>/dev/null
kill $web; wait $web 2>/dev/null
rm -rf "$work"
echo "$failures failed"
[ "$failures" = 0 ]
