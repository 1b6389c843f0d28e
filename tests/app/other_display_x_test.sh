#!/usr/bin/env bash
# The user's widget runs on one display; a start on another display with
# the same settings cannot see its window: it says at once, in one line,
# on which display the widget runs, ends with status 0 and shows nothing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# A second display, started and ended here.
displayfile=$work/display2
exec 3>"$displayfile"
Xvfb -displayfd 3 -screen 0 1024x768x24 -ac -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb2=$!
exec 3>&-
display_known() { [ -s "$displayfile" ]; }
wait_until 10 display_known || { fail "the second display did not start"; kill $xvfb2; end_x_test; exit 1; }
display2=":$(head -n1 "$displayfile" | tr -d '[:space:]')"
wait_until 10 env DISPLAY="$display2" xdpyinfo || fail "the second display does not answer"

"$nimbora" &
first=$!
wait_for_widget >/dev/null || fail "the widget did not show on $DISPLAY"

second_ended() { ! kill -0 "$second" 2>/dev/null; }
# Two screen numbers of the same display are one display.
for where in "$display2" "$display2.0"; do
  started=$SECONDS
  DISPLAY=$where "$nimbora" 2>"$work/err" &
  second=$!
  if wait_until 10 second_ended; then
    wait "$second"
    status=$?
    took=$((SECONDS - started))
    [ "$status" = 0 ] && pass "start on $where: ended with status 0 after about $took s" ||
      fail "start on $where: ended with status $status"
    lines=$(grep -c . "$work/err")
    grep -q "runs on display ${DISPLAY%.*} " "$work/err" && [ "$lines" = 1 ] &&
      pass "start on $where: said in one line: $(cat "$work/err")" ||
      fail "start on $where: said ($lines lines): $(cat "$work/err")"
  else
    fail "start on $where: still running after 10 s (it waits for a window that cannot appear there)"
    kill "$second"
    wait "$second" 2>/dev/null
  fi
  windows2=$(DISPLAY=$display2 xdotool search --class '^TForm1$' 2>/dev/null)
  [ -z "$windows2" ] && pass "start on $where: no window on $display2" || fail "start on $where: windows on $display2: $windows2"
done
[ "$(widget_windows | grep -c .)" = 1 ] && pass "the widget on $DISPLAY still runs alone" || fail "widgets: $(widget_windows)"

kill $first
wait $first 2>/dev/null
kill $xvfb2
wait $xvfb2 2>/dev/null
end_x_test
