#!/usr/bin/env bash
# The X11 preference of the program entry: with QT_QPA_PLATFORM unset (or
# empty) and an X display that answers, the toolkit runs on xcb and the
# variable does not reach programs started later; a platform the user chose
# is kept; with no display that answers the program refuses to run, unless
# the user asked for a platform other than X.
set -u
probe=$1
failures=0
# name | QT_QPA_PLATFORM (unset: "-") | DISPLAY ("-": unset, "bad": no server) | WAYLAND_DISPLAY | expected
cases=(
  "unset, X display answers|-|ok|wayland-0|xcb xcb -"
  "empty, X display answers|EMPTY|ok|wayland-0|xcb xcb -"
  "user chose offscreen|offscreen|ok|wayland-0|offscreen offscreen offscreen"
  "user chose xcb|xcb|ok|-|xcb xcb xcb"
  "unset, display does not answer|-|bad|wayland-0|- refused -"
  "unset, no DISPLAY|-|-|wayland-0|- refused -"
  "user chose xcb, no DISPLAY|xcb|-|-|xcb refused -"
  "user chose offscreen, no DISPLAY|offscreen|-|wayland-0|offscreen offscreen offscreen"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name platform display wayland expected <<<"$c"
  # env takes every -u before the first assignment
  env=(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY)
  case $display in ok) ;; bad) env+=(DISPLAY=:4095) ;; -) env+=(-u DISPLAY) ;; esac
  case $platform in -) ;; EMPTY) env+=(QT_QPA_PLATFORM=) ;; *) env+=("QT_QPA_PLATFORM=$platform") ;; esac
  [ "$wayland" = - ] || env+=("WAYLAND_DISPLAY=$wayland")
  got=$(timeout 20 "${env[@]}" "$probe" 2>/dev/null)
  if [ "$got" = "$expected" ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: got '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
