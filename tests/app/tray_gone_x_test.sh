#!/usr/bin/env bash
# A widget hidden to the notification area when the area goes away (a panel
# that crashed or was closed): nothing could bring it back any more, so it
# shows itself again, where it was hidden. A panel that restarts takes the
# icon in again at once, and the widget stays hidden. Without an area the
# menu cannot hide it; once one runs again, it can. Under openbox, with
# trayer started and stopped by the test.
#
#   tray_gone_x_test.sh NIMBORA FAKEWEB
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# How long the widget waits for a new notification area before it shows
# itself (NotificationAreaGraceMs in widget/form1.cpp).
grace=10

start_trayer
"$nimbora" &
first=$!
finish() {
  kill $first
  wait $first 2>/dev/null
  stop_tray
  end_x_test
  exit
}
win=$(wait_for_widget) || {
  fail "the widget's window did not show"
  finish
}
wait_until 20 an_icon_docked || fail "the icon did not dock"
read -r x0 y0 < <(window_origin "$win")

if ! hide_through_menu "$win"; then
  fail "could not hide the widget through its menu"
  finish
fi

# A panel restart: the area goes and a new one comes a moment later.
stop_tray
start_trayer
if wait_until 20 an_icon_docked; then
  pass "the icon docked in the restarted area"
else
  fail "the icon did not dock in the restarted area"
fi
# That it stays hidden can only be seen by waiting out the widget's wait.
if wait_until $((grace + 3)) is_viewable "$win"; then
  fail "the widget came back although the notification area came back"
else
  pass "the widget stays hidden across a restart of the notification area"
fi

# The area goes for good.
stop_tray
if wait_until $((grace + 20)) is_viewable "$win"; then
  pass "the widget shows itself once the notification area is gone"
else
  fail "the widget stays hidden ($(map_state "$win")) with no notification area to come back from"
  finish
fi
read -r x y < <(window_origin "$win")
[ "$x $y" = "$x0 $y0" ] && pass "it comes back where it was hidden" || fail "it came back at $x,$y, hidden at $x0,$y0"
[ "$(widget_windows | wc -l)" = 1 ] && pass "still one widget" || fail "widgets: $(widget_windows)"

# Without an area, "Tálcára" cannot hide it (there is no way back).
if hide_through_menu "$win" >/dev/null; then
  fail "the menu hid the widget although no notification area runs"
  finish
fi
no_popup_menu || xdotool key Escape
wait_until 5 no_popup_menu
is_viewable "$win" && pass "without a notification area the widget cannot be hidden" ||
  fail "the widget is $(map_state "$win") without a notification area"

# A new area: hiding works again.
start_trayer
wait_until 20 an_icon_docked || fail "the icon did not dock in the new area"
hide_through_menu "$win" && pass "with a notification area again the widget hides" ||
  fail "the widget does not hide with a notification area again"
finish
