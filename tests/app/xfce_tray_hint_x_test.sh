#!/usr/bin/env bash
# The tray hint on the Xfce panel, where the icon is a StatusNotifier item
# (xfwm4 and xfce4-panel with its notification area, in a D-Bus session of
# its own). The item's ToolTip, read as the panel reads it, is the widget's
# hint as plain text with its line break; hovering the icon with the pointer
# shows the same tooltip, pixel for pixel, as the panel shows for an item of
# the test's own whose tooltip is that plain text.
#   xfce_tray_hint_x_test.sh <nimbora> <fakeweb>
# (X_WM=xfwm4 scripts/with-x.sh for the display, dbus-run-session around
# this script)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"

# The panel's own settings: one panel along the bottom edge holding the
# notification area alone. Its settings service, started by the bus,
# reads them from here.
export HOME=$work/home XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_CACHE_HOME

xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
panel=$!
app=
reference=
finish() {
  kill $app $reference $panel 2>/dev/null
  wait $app $reference $panel 2>/dev/null
  end_x_test
  exit
}

watcher_up() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher | grep -q true
}
wait_until 30 watcher_up || { fail "the panel's notification area did not start"; cat "$work/panel.log"; finish; }

expected=$(tray_hint_as_plain_text)
[ -n "$expected" ] || { fail "no reading of the sample data"; finish; }

"$nimbora" &
app=$!
wait_for_widget >/dev/null || { fail "no widget window"; finish; }

# The items the panel's watcher knows, one a line ("bus name/path").
items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
    grep -o "'[^']*'" | tr -d "'"
}
has_items() { [ "$(items | wc -l)" = "$1" ]; }
wait_until 20 has_items 1 || { fail "the icon did not register with the panel"; finish; }
item=$(items | head -n1)
item=${item%%/*}

tooltip_is_expected() { [ "$(item_tooltip "$item")" = "$expected" ]; }
if wait_until 10 tooltip_is_expected; then
  pass "the item's ToolTip is the hint as plain text"
else
  fail "the item's ToolTip is '$(item_tooltip "$item")', expected '$expected'"
fi


# The panel's shown tooltip window, if any (the notification area runs in
# a process of its own, beside the panel's).
panel_tooltip() {
  local w
  for w in $(xwininfo -root -children | awk '/^ +0x[0-9a-f]+ / {print $1}'); do
    is_viewable "$w" || continue
    xprop -id "$w" WM_CLASS 2>/dev/null | grep -q '"TForm1"' && continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$w" && return 0
  done
  return 1
}
no_panel_tooltip() { ! panel_tooltip; }

# The notification area inside the panel: the window the panel embeds from
# the plugin's own process, the items side by side in it.
tray_area() {
  local w
  for w in $(xdotool search --onlyvisible --class '^Wrapper-2.0$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && continue
    echo "$w"
    return 0
  done
  return 1
}
area_width() { xwininfo -id "$(tray_area)" 2>/dev/null | awk '/Width:/ {print $2}'; }
wider_than() { [ "$(area_width)" -gt "$1" ] 2>/dev/null; }
wait_until 20 wider_than 1 || { fail "the panel does not show the icon"; finish; }
one=$(area_width)

# An item of the test's own beside it, its tooltip the expected text.
printf '%s' "$expected" >"$work/expected.txt"
/usr/bin/python3 "$here/../support/statusnotifieritem.py" "$work/expected.txt" "$work/reference" &
reference=$!
wait_until 20 has_items 2 || { fail "the reference item did not register with the panel"; finish; }
wait_until 20 wider_than "$one" || { fail "the panel does not show the reference item"; finish; }

# Hovers each of the two items (in the middle of its half of the area) with
# the pointer and keeps a picture of the tooltip it shows.
read -r left top width height < <(xwininfo -id "$(tray_area)" |
  awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
n=0
for x in $((left + width / 4)) $((left + width * 3 / 4)); do
  y=$((top + height / 2))
  n=$((n + 1))
  xdotool mousemove 960 540
  wait_until 5 no_panel_tooltip
  xdotool mousemove "$x" "$y"
  if tip=$(wait_until 10 panel_tooltip && panel_tooltip); then
    # Drawn once it is mapped: the picture is taken once two in a row agree.
    same_twice() {
      import -window "$tip" "$work/tip$n.png" 2>/dev/null &&
        import -window "$tip" "$work/again.png" 2>/dev/null &&
        [ "$(compare -metric AE "$work/tip$n.png" "$work/again.png" null: 2>&1)" = 0 ]
    }
    wait_until 5 same_twice || fail "the tooltip of item $n did not settle"
  else
    fail "hovering item $n shows no tooltip"
  fi
done

if [ -s "$work/tip1.png" ] && [ -s "$work/tip2.png" ]; then
  size1=$(identify -format '%wx%h' "$work/tip1.png")
  size2=$(identify -format '%wx%h' "$work/tip2.png")
  differ=$(compare -metric AE "$work/tip1.png" "$work/tip2.png" null: 2>&1)
  if [ "$size1" = "$size2" ] && [ "$differ" = 0 ]; then
    pass "hovering the icon shows the hint as the plain text"
  else
    fail "the two items' tooltips differ ($size1 and $size2, ${differ} pixels)"
  fi
fi

finish
