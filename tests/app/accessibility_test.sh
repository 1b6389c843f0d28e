#!/usr/bin/env bash
# The names a screen reader reads, over AT-SPI: the application, the sky,
# warning and moon pictures of the widget, and in the dialogs (opened from
# the context menu with real input) the place field, the favourite tiles and
# the opacity slider. Runs in its own D-Bus session (scripts/with-x.sh for
# the display, dbus-run-session around this script).
set -u
here=$(cd "$(dirname "$0")" && pwd)
nimbora=$1
fakeweb=$2
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
names() { timeout 60 /usr/bin/python3 "$here/accessible_names.py" "$@" || fail "$1"; }

source "$here/../../scripts/fakeweb-env.sh"
# The moon's picture shows only on a day of a quarter phase.
start_fakeweb "$fakeweb" --moon-phase-today || exit 1
web=$FAKEWEB_PID
app=
trap 'kill $app $web 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

place=$(/usr/bin/python3 "$here/accessible_names.py" pick-place "$here/../../places/settlements.txt") || exit 1
mkdir -p "$XDG_CONFIG_HOME/Kordex"
cat >"$XDG_CONFIG_HOME/Kordex/Nimbora2.conf" <<CONF
[General]
varos=$place
favorite1=Szeged
CONF
echo "place with a warning: $place"

# Visible windows of the given X class whose title is exactly the given one.
windows_of() { # class title
  local id
  for id in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && echo "$id"
  done
}

# The accessibility bus and its registry come up (D-Bus activation) before
# the widget starts, so that the toolkit finds them at once.
names ready
"$nimbora" &
app=$!
win=
for _ in $(seq 1 200); do
  win=$(windows_of TForm1 'Nimbora+' | head -n1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no widget window"; exit 1; }
class=$(xprop -id "$win" WM_CLASS)
case "$class" in *'"TForm1"'*) echo "ok: window class stays TForm1" ;; *) fail "WM_CLASS is $class" ;; esac

names widget

# Opens a dialog through the context menu's mnemonic and waits for its window.
open_from_menu() { # key title
  local before
  before=$(xdotool search --onlyvisible --class . 2>/dev/null | sort | tr '\n' ' ')
  xdotool mousemove --window "$win" 80 40 click 3
  # The menu is a new visible window.
  for _ in $(seq 1 50); do
    [ "$(xdotool search --onlyvisible --class . 2>/dev/null | sort | tr '\n' ' ')" != "$before" ] && break
    sleep 0.1
  done
  xdotool key "$1"
  for _ in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n1)
    [ -n "$dialog" ] && return 0
    sleep 0.1
  done
  fail "the dialog '$2' did not open"
  return 1
}

if open_from_menu v 'Nimbora\+ Városlista'; then
  names placelist
  # Its OK button closes it and gives the widget back the pointer.
  xdotool mousemove --window "$dialog" 168 117 click 1
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Nimbora\+ Városlista$' >/dev/null 2>&1 || break
    sleep 0.1
  done
fi
if open_from_menu b 'Beállítások'; then
  names options
fi
exit $((failures > 0))
