#!/usr/bin/env bash
# Real starts of the program under a window manager (openbox, or the one
# X_WM names to scripts/with-x.sh) with a stored position: the widget comes
# back where it was, the corners and the top edge included, and a stored
# position within the snap distance of an edge lands on it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

position() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }
at() { [ "$(position "$1")" = "$2" ]; }

width=$(xwininfo -root | awk '/Width:/ {print $2}')

# stored left, stored top, where the widget must show, what the case is
cases=(
  "0 0 0,0 the top-left corner"
  "4 6 0,0 within the snap distance of the top-left corner"
  "300 200 300,200 a free place"
  "600 12 600,12 near the top, out of the snap distance"
  "$((width - 160)) 0 $((width - 160)),0 the top-right corner"
  "$((width - 165)) 7 $((width - 160)),0 within the snap distance of the top-right corner"
)
for c in "${cases[@]}"; do
  read -r left top expected what <<<"$c"
  mkdir -p "$XDG_CONFIG_HOME/Kordex"
  printf '[General]\nwindow_left=%s\nwindow_top=%s\n' "$left" "$top" >"$XDG_CONFIG_HOME/Kordex/Nimbora2.conf"
  "$nimbora" &
  app=$!
  if win=$(wait_for_widget); then
    # The window manager may place the window once more after mapping it.
    wait_until 5 at "$win" "$expected"
    got=$(position "$win")
    if [ "$got" = "$expected" ]; then echo "ok: $what ($left,$top) shows at $got"
    else fail "$what: stored $left,$top shows at $got, expected $expected"; fi
    # The start saves where the window ended up; a right-click saves again.
    right_click_on "$win"
    wait_until 5 popup_menu && xdotool key Escape
    wait_until 5 no_popup_menu
    saved=$(awk -F= '/^window_left=/ {l=$2} /^window_top=/ {t=$2} END {print l "," t}' "$XDG_CONFIG_HOME/Kordex/Nimbora2.conf")
    [ "$saved" = "$expected" ] || fail "$what: saved $saved, expected $expected"
  else
    fail "$what: no widget window"
  fi
  kill $app; wait $app 2>/dev/null
  wait_until 10 sh -c "[ -z \"\$(xdotool search --class '^TForm1\$' 2>/dev/null)\" ]"
done

end_x_test
