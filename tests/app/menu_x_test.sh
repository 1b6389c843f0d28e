#!/usr/bin/env bash
# The context menu and the pointer under a real X server with openbox and a
# notification area: the widget's own right-click still opens the menu
# after the icon's menu was used; while the about screen is open the widget
# ignores the pointer, and the icon's menu works and can open the about
# screen again.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

"$nimbora" &
app=$!
finish() {
  kill $app; wait $app 2>/dev/null
  end_x_test
  exit
}
win=$(wait_for_widget) || { fail "no widget window"; finish; }
wait_until 10 tray_icon_window || { fail "the icon did not dock in the notification area"; finish; }
icon=$(tray_icon_window)

# A second start looks for the widget by class and title: the widget must be
# the only window it can find, the icon's window included.
titled=0
for w in $(class_windows); do [ "$(window_title "$w")" = "Nimbora+" ] && titled=$((titled + 1)); done
[ "$titled" = 1 ] && pass "only the widget's window is titled Nimbora+" || fail "$titled windows titled Nimbora+"

# The about command: "Súgó" (S), then "Névjegy" (N).
right_click_on "$win"
wait_until 5 popup_menu || fail "the widget's menu did not open"
xdotool key s
wait_until 5 submenu_open || fail "the help submenu did not open"
xdotool key n
if wait_until 5 about_screen_shown; then pass "the about command opens the about screen"; else fail "no about screen"; fi
wait_until 5 no_popup_menu

not_at() { [ "$(window_origin "$win")" != "$1" ]; }
before=$(window_origin "$win")
stored_before=$(stored window_left)
right_click_on "$win"
if wait_until 2 popup_menu; then
  fail "the disabled widget opened its menu"
  close_menu
else
  pass "the disabled widget's right-click opens no menu"
fi
read -r x y < <(window_origin "$win")
xdotool mousemove $((x + 60)) $((y + 10)) mousedown 1
for to in 1500 1200 900; do xdotool mousemove "$to" 300; done
xdotool mouseup 1
if wait_until 2 not_at "$before"; then
  fail "the disabled widget moved under a drag to $(window_origin "$win")"
else
  pass "the disabled widget stays put under a drag"
fi
[ "$(stored window_left)" = "$stored_before" ] && pass "the drag saved nothing" ||
  fail "the drag saved window_left $(stored window_left) (was $stored_before)"

right_click_on "$icon"
if wait_until 5 popup_menu; then
  pass "the icon's menu opens while the about screen is open"
  xdotool key s
  wait_until 5 submenu_open || fail "the help submenu did not open from the icon's menu"
  xdotool key n
  if wait_until 5 no_popup_menu; then pass "the about command is chosen again from the icon's menu"; else
    fail "the icon's menu does not take the about command while the about screen is open"
    close_menu
  fi
  about_screen_shown >/dev/null && pass "the about screen stays open" || fail "the about screen closed"
else
  fail "the icon's menu does not open while the about screen is open"
fi

# A click on the about screen closes it and the widget answers again.
about=$(about_screen_shown) && {
  read -r x y < <(window_origin "$about")
  xdotool mousemove $((x + 100)) $((y + 60)) click 1
}
no_about_screen() { ! about_screen_shown; }
wait_until 5 no_about_screen || fail "the about screen did not close"
right_click_on "$win"
if wait_until 5 popup_menu; then pass "the widget's menu opens again after the about screen"; else fail "no menu after the about screen"; fi
close_menu || fail "the widget's menu did not close"

right_click_on "$icon"
if wait_until 5 popup_menu; then pass "the icon's right-click opens the menu"; else fail "the icon's menu did not open"; fi
close_menu || fail "the icon's menu did not close on Escape"
right_click_on "$win"
if wait_until 5 popup_menu; then
  pass "the widget's right-click opens the menu after the icon's menu"
else
  fail "the widget's right-click opens no menu after the icon's menu"
fi
close_menu || fail "the widget's menu did not close on Escape"

finish
