#!/usr/bin/env bash
# The favourites as a user meets them under a real X server: a favourite
# added in the place dialog shows in the widget's menu the next time it
# opens, after the stored ones and in slot order; choosing one switches the
# place; once the dialog clears them all, the submenu no longer opens.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

conf=$XDG_CONFIG_HOME/Kordex/Nimbora2.conf
mkdir -p "$(dirname "$conf")"
printf '[General]\nvaros=Szeged\nfavorite2=Debrecen\n' >"$conf"
"$nimbora" &
app=$!
finish() {
  kill $app 2>/dev/null; wait $app 2>/dev/null
  end_x_test
  exit
}
win=$(wait_for_widget) || { fail "no widget window"; finish; }

stored_is() { [ "$(stored "$1")" = "$2" ]; }
place_dialog() { titled_window_shown "Nimbora+ Városlista"; }
no_place_dialog() { ! place_dialog; }

# Opens the widget's menu and its "Kedvencek" (mnemonic K); $1: the keys
# that then choose an item, none to leave the submenu open.
favorites_submenu() {
  right_click_on "$win"
  wait_until 5 popup_menu || { echo "the widget's menu did not open"; return 1; }
  xdotool key k
  wait_until 3 submenu_open || return 1
  [ $# = 0 ] || xdotool key "$@"
}

# The place dialog from the widget's menu ("Városlista", mnemonic V); a
# right-click on a favourite's tile (slot $1) and the keys that choose from
# its menu; then Escape closes the dialog.
tile_command() {
  local slot=$1 dialog x y
  shift
  right_click_on "$win"
  wait_until 5 popup_menu || { echo "the widget's menu did not open"; return 1; }
  xdotool key v
  wait_until 10 place_dialog || { echo "the place dialog did not open"; return 1; }
  dialog=$(place_dialog)
  wait_until 5 is_viewable "$dialog"
  read -r x y < <(window_origin "$dialog")
  # The tiles, 16 x 16: slots 1 and 2 at 6,35 and 6,74, slots 3 and 4 at 175,35 and 175,73.
  case $slot in
  1) x=$((x + 14)) y=$((y + 43)) ;; 2) x=$((x + 14)) y=$((y + 82)) ;;
  3) x=$((x + 183)) y=$((y + 43)) ;; 4) x=$((x + 183)) y=$((y + 81)) ;;
  esac
  xdotool mousemove "$x" "$y" click 3
  wait_until 5 popup_menu || { echo "the tile's menu did not open"; return 1; }
  xdotool key "$@"
  wait_until 5 no_popup_menu || { echo "the tile's menu did not close"; return 1; }
  xdotool key Escape
  wait_until 5 no_place_dialog || { echo "the place dialog did not close"; return 1; }
}

# Slot 4 takes the dialog's place, Szeged (its menu's first item, "4. kedvenchez ad").
tile_command 4 Down Return || fail "adding slot 4 in the place dialog"
if favorites_submenu Return && wait_until 10 stored_is varos Debrecen; then
  pass "the submenu's first item is the stored favourite 2 and switches to Debrecen"
else
  fail "choosing the first favourite: varos=$(stored varos)"
fi
stored_is favorite4 Szeged && pass "the switch saved the added favourite 4" || fail "favorite4=$(stored favorite4)"
if favorites_submenu Down Return && wait_until 10 stored_is varos Szeged; then
  pass "the added favourite 4 follows in the submenu and switches to Szeged"
else
  fail "choosing the second favourite: varos=$(stored varos)"
fi
wait_until 5 no_popup_menu

# "Összes kedvenc törlése", the tile menu's last item.
tile_command 1 Up Return || fail "clearing all favourites in the place dialog"
if favorites_submenu; then
  fail "the favourites submenu opened with no favourite"
else
  pass "with no favourite left the submenu does not open"
fi
xdotool key Escape
wait_until 3 no_popup_menu || { xdotool mousemove 5 540 click 1; wait_until 3 no_popup_menu; }
finish
