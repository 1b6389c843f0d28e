#!/usr/bin/env bash
# A notification area that speaks the StatusNotifier protocol (as the Xfce
# panel and KDE do), played by tests/support/statusnotifierwatcher.py in a
# D-Bus session of its own: the icon registers as an item, and its
# activation (a click on such a panel: the host calls Activate) restores a
# hidden widget, which such hosts offer no double-click for; on a shown
# widget it leaves it shown. The item's ToolTip, which such a host shows as
# plain text, is the widget's hint as plain text.
#   status_notifier_x_test.sh <nimbora> <fakeweb>
# (scripts/with-x.sh for the display, dbus-run-session around this script)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
# The sample server's temperature follows the file "control" in the work
# folder (its working directory).
begin_x_test "$@" --feed-control control

items=$work/items
/usr/bin/python3 "$here/../support/statusnotifierwatcher.py" "$items" &
watcher=$!
wait_until 10 test -e "$items" || fail "the watcher did not start"

"$nimbora" &
app=$!
# The item as it registered last: hiding the widget sends the icon to the
# host again, which registers it anew.
activate() {
  gdbus call --session --dest "$(tail -n1 "$items")" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate 10 10 >/dev/null
}

active() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$')"; }
widget_is_active() { [ "$(active)" = "$win" ]; }
other_is_active() { xdotool search --class '^XLogo$' 2>/dev/null | grep -qx "$(active)"; }

if win=$(wait_for_widget); then
  if wait_until 10 test -s "$items"; then
    pass "the icon registered as a StatusNotifier item"
    expected=$(tray_hint_as_plain_text)
    tooltip_is_expected() { [ "$(item_tooltip "$(tail -n1 "$items")")" = "$expected" ]; }
    if wait_until 10 tooltip_is_expected; then pass "the item's ToolTip is the hint as plain text"
    else fail "the item's ToolTip is '$(item_tooltip "$(tail -n1 "$items")")', expected '$expected'"; fi
    # Another temperature, fetched by the menu's refresh ("Adatok
    # frissítése", mnemonic F): the new hint, as plain text too.
    echo "0 -3" >control
    expected=$(tray_hint_as_plain_text)
    right_click_on "$win"
    if wait_until 5 popup_menu; then
      xdotool key f
      if wait_until 10 tooltip_is_expected; then pass "after a refresh the ToolTip is the new hint as plain text"
      else fail "after a refresh the item's ToolTip is '$(item_tooltip "$(tail -n1 "$items")")', expected '$expected'"; fi
    else
      fail "the widget's menu did not open"
    fi
    # Another window has the keyboard; the activation brings the shown
    # widget forward with it, and leaves it shown.
    xlogo 2>/dev/null &
    other=$!
    wait_until 10 other_is_active || fail "the other window did not take the keyboard"
    activate
    if wait_until 5 widget_is_active && is_viewable "$win"; then pass "the activation brings a shown widget forward"
    else fail "after the activation the widget is $(map_state "$win"), active window $(active)"; fi
    kill $other
    if hide_through_menu "$win"; then
      activate
      wait_until 5 is_viewable "$win" && pass "the activation restores the hidden widget" ||
        fail "the hidden widget stayed hidden"
      # The icon sent to the host again keeps its hint as plain text.
      if wait_until 10 tooltip_is_expected; then pass "the item registered anew has the hint as plain text"
      else fail "the item registered anew has the ToolTip '$(item_tooltip "$(tail -n1 "$items")")'"; fi
    else
      fail "could not hide the widget"
    fi
  else
    fail "the icon did not register with the watcher"
  fi
else
  fail "no widget window"
fi

kill $app $watcher
wait $app $watcher 2>/dev/null
end_x_test
