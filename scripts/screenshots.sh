#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb with openbox and a notification
# area: the widget in both themes, its menu, the about screen and both
# dialogs. Needs build/nimbora and build/nimbora-fakeweb.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs}")
mkdir -p "$out"
work=$(mktemp -d)
source scripts/fakeweb-env.sh
trap 'kill $FAKEWEB_PID 2>/dev/null; rm -rf "$work"' EXIT
start_fakeweb build/nimbora-fakeweb

shoot() { # theme place
  local theme=$1 place=$2 name=$3
  export XDG_CONFIG_HOME=$work/config-$theme
  mkdir -p "$XDG_CONFIG_HOME/Kordex"
  cat >"$XDG_CONFIG_HOME/Kordex/Nimbora2.conf" <<CONF
[General]
varos=$place
theme=$theme
napholdmenu=true
favorite1=Szeged
favorite2=Debrecen
CONF
  export SHOT_OUT=$out SHOT_NAME=$name
  WITH_TRAY=1 bash scripts/with-x.sh bash -c '
    set -u
    build/nimbora & app=$!
    for _ in $(seq 1 100); do xdotool search --onlyvisible --class "^TForm1$" >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 1.5
    w=$(xwininfo -root | awk "/Width:/ {print \$2}")
    xdotool mousemove 900 500; sleep 0.5
    import -window root "$SHOT_OUT/full.png"
    convert "$SHOT_OUT/full.png" -crop 180x140+$((w-180))+0 +repage -background black -flatten "$SHOT_OUT/$SHOT_NAME.png"
    if [ "$SHOT_NAME" = widget ]; then
      xdotool mousemove $((w-100)) 60; sleep 0.3; xdotool click 3; sleep 0.8
      import -window root "$SHOT_OUT/full.png"
      convert "$SHOT_OUT/full.png" -crop 420x360+$((w-420))+0 +repage "$SHOT_OUT/menu.png"
      xdotool key Escape; sleep 0.3
      xdotool mousemove $((w-100)) 60; sleep 0.3; xdotool click 3; sleep 0.5; xdotool key s; sleep 0.3; xdotool key n; sleep 0.8
      import -window root "$SHOT_OUT/full.png"
      convert "$SHOT_OUT/full.png" -gravity center -crop 300x180+0-12 +repage "$SHOT_OUT/about.png"
      xdotool mousemove 960 530 click 1; sleep 0.5
      xdotool mousemove $((w-100)) 60; sleep 0.3; xdotool click 3; sleep 0.5; xdotool key v; sleep 0.8
      xdotool key Tab; sleep 0.3; xdotool key ctrl+a BackSpace; xdotool type --delay 150 "Bal"; sleep 0.8
      import -window root "$SHOT_OUT/full.png"
      convert "$SHOT_OUT/full.png" -gravity center -crop 420x420+0+80 +repage "$SHOT_OUT/placelist.png"
      xdotool key Escape; sleep 0.2
      win=$(xdotool search --onlyvisible --name "^Nimbora\+ V" | head -n1)
      [ -n "$win" ] && xdotool windowactivate --sync "$win" key alt+F4 2>/dev/null || true
      sleep 0.5
      xdotool mousemove $((w-100)) 60; sleep 0.3; xdotool click 3; sleep 0.5; xdotool key b; sleep 0.8
      import -window root "$SHOT_OUT/full.png"
      convert "$SHOT_OUT/full.png" -gravity center -crop 300x220+0+0 +repage "$SHOT_OUT/options.png"
    fi
    rm -f "$SHOT_OUT/full.png"
    kill $app'
}

shoot 1 "Budapest I. ker" widget
shoot 2 "Tokaj" widget-theme2
shoot 1 "Baja" widget-baja
echo "screenshots in $out/"
