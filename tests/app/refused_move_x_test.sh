#!/usr/bin/env bash
# A window manager that never moves a shown window (tests/support's
# refusing-wm, run here on a display without any other): a real drag of the
# widget leaves it where it was, and that is what the release saves, not
# the place the drag asked for.
#   refused_move_x_test.sh <nimbora> <fakeweb> <refusing-wm>
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
refusing_wm=$3
begin_x_test "$1" "$2"

"$refusing_wm" 2>"$work/wm.log" &
wm=$!
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  { fail "the window manager did not start: $(cat "$work/wm.log")"; kill $wm; end_x_test; exit 1; }

mkdir -p "$XDG_CONFIG_HOME/Kordex"
printf '[General]\nwindow_left=300\nwindow_top=200\n' >"$XDG_CONFIG_HOME/Kordex/Nimbora2.conf"
"$nimbora" &
app=$!
origin() { window_origin "$1" | tr ' ' ,; }
saved() { echo "$(stored window_left),$(stored window_top)"; }

if win=$(wait_for_widget); then
  # Placed before it was shown: granted.
  wait_until 5 sh -c "[ \"\$(xwininfo -id $win | awk '/Absolute upper-left X:/ {x=\$4} /Absolute upper-left Y:/ {y=\$4} END {print x \",\" y}')\" = 300,200 ]"
  [ "$(origin "$win")" = 300,200 ] && pass "shown where it was stored" || fail "shown at $(origin "$win")"

  # A real drag by the place label, 250 px right and 120 px down; the
  # release saves (the file is written anew).
  conf=$XDG_CONFIG_HOME/Kordex/Nimbora2.conf
  written=$(stat -c %y "$conf")
  xdotool mousemove 360 210 mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $((360 + step * 50)) $((210 + step * 24))
    wait_until 2 sh -c "xdotool getmouselocation | grep -q 'x:$((360 + step * 50)) y:$((210 + step * 24))'"
  done
  xdotool mouseup 1
  wait_until 5 sh -c "[ \"\$(stat -c %y '$conf')\" != '$written' ]" || fail "the release saved nothing"
  [ "$(origin "$win")" = 300,200 ] && pass "the drag did not move it" || fail "the window manager moved it to $(origin "$win")"
  [ "$(saved)" = 300,200 ] && pass "the release saved where it is" || fail "saved $(saved), it stands at 300,200"
else
  fail "no widget window"
fi

kill $app
wait $app 2>/dev/null
kill $wm
wait $wm 2>/dev/null
end_x_test
