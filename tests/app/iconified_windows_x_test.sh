#!/usr/bin/env bash
# Every window the program opens, iconified by the window manager (openbox,
# with a notification area): by the request a taskbar or a minimise button
# sends (WM_CHANGE_STATE to iconic) and by openbox's own window menu
# (Alt+Space, "Iconify"). The widget, the about screen, both dialogs and a
# message box each come back; the windows a menu opens come to the front
# when chosen again and leave the widget answering the pointer once they
# are closed; the widget answers while the message box is open.
#   iconified_windows_x_test.sh <nimbora> <fakeweb>
# (scripts/with-x.sh with WITH_TRAY=1 around it)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# A stray line in the settings file: the start reports it in a message box.
mkdir -p "$XDG_CONFIG_HOME/Kordex"
printf '[General]\nvaros=Szeged\na stray line\n' >"$XDG_CONFIG_HOME/Kordex/Nimbora2.conf"

"$nimbora" &
app=$!
watcher=
finish() {
  [ -n "$watcher" ] && kill "$watcher" 2>/dev/null
  kill $app
  wait $app 2>/dev/null
  end_x_test
  exit
}
win=$(wait_for_widget) || { fail "no widget window"; finish; }
wait_until 10 tray_icon_window || { fail "the icon did not dock in the notification area"; finish; }
icon=$(tray_icon_window)

# The program's message boxes, by their class of their own.
message_box_shown() {
  local w
  for w in $(xdotool search --class '^TMessageForm$' 2>/dev/null); do
    is_viewable "$w" && echo "$w" && return 0
  done
  return 1
}
gone() { ! is_viewable "$1"; }

# The windows of the window manager's own (its menus, the frames it puts
# around windows) shown on the root now, sorted.
wm_windows_shown() {
  local wm w
  wm=$(client_of "$(printf '%d' "$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*$')")")
  for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / {print $1}'); do
    [ "$(client_of "$w")" = "$wm" ] && is_viewable "$w" && echo "$w"
  done | sort
}
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$')"; }
is_active() { [ "$(active_window)" = "$1" ]; }

# Iconifies the window as the window manager is asked to: "request" sends
# WM_CHANGE_STATE (IconicState) to the root; "menu" gives the window the
# keyboard and chooses "Iconify" (mnemonic N) from openbox's window menu.
iconify() {
  case $2 in
    request) xdotool windowminimize "$1" ;;
    menu)
      xdotool windowactivate "$1" 2>/dev/null
      wait_until 5 is_active "$1" || { echo "the window did not take the keyboard"; return 1; }
      local before
      before=$(wm_windows_shown)
      menu_shown() { [ -n "$(comm -13 <(echo "$before") <(wm_windows_shown))" ]; }
      xdotool key alt+space
      wait_until 5 menu_shown || { echo "openbox's window menu did not open"; return 1; }
      xdotool key n
      ;;
  esac
}

# Watches the window's own structure events into the file $1, from a
# moment known to be watched on: a property set on the window until the log
# shows it.
watch_window() {
  local log=$1 w=$2 i
  : >"$log"
  stdbuf -oL xev -id "$w" -event structure -event property >"$log" 2>/dev/null &
  watcher=$!
  for ((i = 0; i < 100; i++)); do
    xprop -id "$w" -f _NIMBORA_TEST_WATCH 8s -set _NIMBORA_TEST_WATCH "$i" 2>/dev/null
    grep -q '(_NIMBORA_TEST_WATCH)' "$log" && return 0
    sleep 0.05
  done
  return 1
}
stop_watching() {
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  watcher=
}

# The window $2 (called $1) iconified by the way $3: the window manager
# takes it off the screen (it is unmapped), and it comes back.
comes_back_when_iconified() {
  local what=$1 w=$2 how=$3 log
  log=$(mktemp)
  watch_window "$log" "$w" || { fail "could not watch the $what"; stop_watching; rm -f "$log"; return 1; }
  if ! iconify "$w" "$how"; then
    fail "could not iconify the $what ($how)"
  elif ! wait_until 5 grep -q '^UnmapNotify event' "$log"; then
    fail "the window manager did not iconify the $what ($how)"
  elif wait_until 5 is_viewable "$w"; then
    pass "the $what comes back when iconified ($how)"
  else
    fail "the $what stays iconified ($how)"
  fi
  stop_watching
  rm -f "$log"
}

# The widget answers: its right-click opens its menu, and a drag moves it.
widget_answers() {
  local when=$1 before x y
  right_click_on "$win"
  if wait_until 5 popup_menu; then
    pass "the widget's menu opens $when"
    close_menu || fail "the widget's menu did not close"
  else
    fail "the widget opens no menu $when"
  fi
  before=$(window_origin "$win")
  read -r x y < <(window_origin "$win")
  xdotool mousemove $((x + 60)) $((y + 10)) mousedown 1
  for to in 1400 1100 $((x > 900 ? 700 : 1300)); do xdotool mousemove "$to" 300; done
  xdotool mouseup 1
  moved() { [ "$(window_origin "$win")" != "$before" ]; }
  if wait_until 5 moved; then pass "the widget moves under a drag $when"; else fail "the widget does not move under a drag $when"; fi
}

# A command from a menu opened by a right-click on $1 (the widget or the
# icon): the keys that choose it.
from_menu() {
  local on=$1
  shift
  right_click_on "$on"
  wait_until 5 popup_menu || { echo "no menu"; return 1; }
  local key
  for key in "$@"; do
    xdotool key "$key"
    [ "$key" = s ] && { wait_until 5 submenu_open || return 1; }
  done
  wait_until 5 no_popup_menu
}

# ---------------------------------------------------------------- the message box
if box=$(wait_until 20 message_box_shown && message_box_shown); then
  for how in request menu; do comes_back_when_iconified "message box" "$box" "$how"; done
  widget_answers "while the message box is open"
  xdotool windowactivate "$box" 2>/dev/null
  wait_until 5 is_active "$box" && xdotool key Return
  wait_until 5 gone "$box" || fail "the message box did not close"
else
  fail "the start did not report the stray line in a message box"
fi

# ---------------------------------------------------------------- the about screen
for how in request menu; do
  from_menu "$win" s n || fail "could not choose the about command from the widget's menu"
  if about=$(wait_until 5 about_screen_shown && about_screen_shown); then
    comes_back_when_iconified "about screen" "$about" "$how"
    # Chosen again from the icon's menu: shown, in front, with the keyboard.
    from_menu "$icon" s n || fail "could not choose the about command from the icon's menu"
    if wait_until 5 is_viewable "$about" && wait_until 5 is_active "$about"; then
      pass "the about screen comes to the front when chosen again ($how)"
    else
      fail "the about screen did not come back when chosen again ($how): $(map_state "$about"), active $(active_window)"
    fi
    read -r x y < <(window_origin "$about")
    xdotool mousemove $((x + 100)) $((y + 60)) click 1
    wait_until 5 gone "$about" || fail "a click did not close the about screen"
    widget_answers "after the about screen was iconified ($how)"
  else
    fail "no about screen"
  fi
done

# ---------------------------------------------------------------- the widget
# It has no taskbar entry to come back from either.
for how in request menu; do
  comes_back_when_iconified "widget" "$win" "$how"
  widget_answers "after the widget was iconified ($how)"
done

# ---------------------------------------------------------------- the dialogs
for dialog in "v:Nimbora+ Városlista" "b:Beállítások"; do
  key=${dialog%%:*}
  title=${dialog#*:}
  for how in request menu; do
    from_menu "$win" "$key" || fail "could not open \"$title\" from the widget's menu"
    if shown=$(wait_until 10 titled_window_shown "$title" && titled_window_shown "$title"); then
      comes_back_when_iconified "dialog \"$title\"" "$shown" "$how"
      # Chosen again from the icon's menu: the same window, in front.
      from_menu "$icon" "$key" || fail "could not choose \"$title\" from the icon's menu"
      if wait_until 5 is_active "$shown"; then pass "\"$title\" comes to the front when chosen again ($how)"
      else fail "\"$title\" did not come to the front when chosen again ($how)"; fi
      xdotool key Escape
      wait_until 5 gone "$shown" || fail "Escape did not close \"$title\""
      widget_answers "after \"$title\" was iconified ($how)"
    else
      fail "\"$title\" did not open"
    fi
  done
done

finish
