#!/usr/bin/env bash
# A server that hangs does not freeze the widget: while the feed's answer is
# held back for 20 s, a real right-click opens the menu and a real drag moves
# the widget, and the late answer is shown when it comes; "Kilépés" during a
# hung request ends the program at once.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
control=$(mktemp -u)
begin_x_test "$1" "$2" --feed-control "$control"

"$nimbora" --debug &
app=$!
finish() {
  kill $app 2>/dev/null; wait $app 2>/dev/null
  rm -f "$control"
  end_x_test
  exit
}
win=$(wait_for_widget) || { fail "no widget window"; finish; }
# The start sequence ends with the almanac, whose dump comes last.
wait_until 20 test -s _debug_nap_hold_1_.txt || { fail "the start sequence did not end"; finish; }

# The warning picture's place on the widget (3,60, 20 x 20), as the screen shows it.
warning_pixels() {
  local x y
  read -r x y < <(window_origin "$win")
  import -window root -crop "20x20+$((x + 3))+$((y + 60))" +repage rgb:- 2>/dev/null | md5sum
}
close_menu() {
  xdotool key Escape
  wait_until 3 no_popup_menu
}

xdotool mousemove 5 540
no_warning=$(warning_pixels)
# The next feed request waits 20 s; its answer and every later one say 35 degrees.
echo "20000 35" >"$control"
rm -f _debug_nimbora_1.txt
right_click_on "$win"
wait_until 5 popup_menu || { fail "the menu did not open"; finish; }
xdotool key f # "Adatok frissítése"
wait_until 5 no_popup_menu
held=$SECONDS
wait_until 10 grep -q '^0' "$control" || fail "the refresh's feed request did not reach the server"

right_click_on "$win"
if wait_until 5 popup_menu; then pass "the menu opens while the feed's answer is held"; else fail "no menu during the held request"; fi
close_menu || fail "the menu did not close"

before=$(window_origin "$win")
read -r x y <<<"$before"
xdotool mousemove $((x + 60)) $((y + 10)) mousedown 1
for to in 1200 1000 900; do xdotool mousemove "$to" 400; done
xdotool mouseup 1
moved() { [ "$(window_origin "$win")" != "$before" ]; }
if wait_until 5 moved; then pass "a drag moves the widget while the answer is held"; else fail "the widget did not follow the drag"; fi
read -r x y < <(window_origin "$win")
[ "$(stored window_left)" = "$x" ] && pass "the release saved the new place" ||
  fail "window_left stored $(stored window_left), the widget stands at $x"
if ((SECONDS - held < 18)); then pass "all of it within the hold"; else fail "took $((SECONDS - held)) s: not shown within the hold"; fi
[ ! -e _debug_nimbora_1.txt ] && pass "the feed was not yet downloaded meanwhile" || fail "the feed came before the hold ended"

xdotool mousemove 5 540
answer_shown() { [ "$(warning_pixels)" != "$no_warning" ]; }
if wait_until 40 answer_shown; then pass "the late answer shows its hot warning"; else fail "the late answer was not shown"; fi
grep -q '<temp>35</temp>' _debug_nimbora_1.txt && pass "the late answer was the held one" || fail "no late download"

# Quitting while the next request hangs.
echo "60000" >"$control"
right_click_on "$win"
wait_until 5 popup_menu || { fail "the menu did not open"; finish; }
xdotool key f
wait_until 5 no_popup_menu
wait_until 10 grep -q '^0' "$control" || fail "the second refresh's request did not reach the server"
right_click_on "$win"
wait_until 5 popup_menu || { fail "the menu did not open during the hung request"; finish; }
xdotool key Up Return # the last item: "Kilépés"
asked=$(date +%s%N)
waited_ms() { echo $((($(date +%s%N) - asked) / 1000000)); }
while kill -0 $app 2>/dev/null && (($(waited_ms) < 2000)); do sleep 0.05; done
if kill -0 $app 2>/dev/null; then fail "the program still runs 2 s after Kilépés"; else
  pass "Kilépés ends the program during a hung request (in $(waited_ms) ms)"
fi
wait $app 2>/dev/null
[ "$(stored window_left)" = "$x" ] && pass "the settings were saved on the way out" || fail "window_left $(stored window_left)"
finish
