#!/usr/bin/env bash
# Runs a command on a fresh X display: Xvfb (1920x1080x24, no key
# autorepeat) with openbox as the window manager, and trayer as the
# notification area when WITH_TRAY=1.
# X_WM picks another window manager: fluxbox, icewm or xfwm4 (each with a
# home folder of its own, so that nothing of the user's set-up is read or
# written), or none.
# Everything started here is stopped afterwards; the command's exit status
# is returned.
#
#   scripts/with-x.sh <command> [arguments...]
#
# X_SCREEN overrides the screen (e.g. X_SCREEN=1280x800x24).
set -u

if (($# == 0)); then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi

screen=${X_SCREEN:-1920x1080x24}
workdir=$(mktemp -d "${TMPDIR:-/tmp}/with-x.XXXXXX")
pids=()

cleanup() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    # bounded: a process that ignores TERM is killed after about 2 s
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits (bounded, about 10 s) until the given command succeeds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  echo "with-x: $what did not come up" >&2
  return 1
}

# Xvfb picks a free display number itself and tells it through -displayfd,
# so parallel runs never race for the same number.
# No autorepeat (-r): a key's release that comes late, because xdotool or
# the server itself did not run for a moment on a busy machine, would
# otherwise repeat the key, and one Tab would move the focus twice.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -r -screen 0 "$screen" -ac -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
if ! wait_for "Xvfb" test -s "$workdir/display"; then
  cat "$workdir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display" | tr -d '[:space:]')"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR="$workdir/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
wait_for "the display $DISPLAY" xdpyinfo || exit 1

wm=${X_WM:-openbox}
mkdir -p "$workdir/wm-home"
case $wm in
  openbox) wm_command=(openbox --sm-disable) ;;
  fluxbox) wm_command=(fluxbox) ;;
  icewm) wm_command=(icewm) ;;
  xfwm4) wm_command=(xfwm4 --compositor=off --sm-client-disable) ;;
  none) wm_command=() ;;
  *)
    echo "with-x: unknown window manager '$wm'" >&2
    exit 2
    ;;
esac
wm_env=(HOME="$workdir/wm-home" NO_AT_BRIDGE=1)
if [[ $wm == xfwm4 ]]; then
  # xfwm4 reads its settings over a session bus; one of its own, so that
  # the command keeps whatever bus it was given.
  exec 3>"$workdir/bus"
  dbus-daemon --session --nofork --print-address=3 >"$workdir/bus.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for "the session bus" test -s "$workdir/bus" || exit 1
  wm_env+=(DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$workdir/bus")")
fi
if ((${#wm_command[@]})); then
  env "${wm_env[@]}" "${wm_command[@]}" >"$workdir/wm.log" 2>&1 &
  pids+=($!)
  # Each announces itself on the root window once it manages the screen.
  wait_for "$wm" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
    cat "$workdir/wm.log" >&2
    exit 1
  }
fi
export X_WM=$wm

if [[ ${WITH_TRAY:-0} == 1 ]]; then
  trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false >"$workdir/trayer.log" 2>&1 &
  pids+=($!)
  wait_for "trayer" sh -c 'xwininfo -root -tree | grep -qi "panel"' || {
    cat "$workdir/trayer.log" >&2
    exit 1
  }
fi

"$@"
status=$?
exit $status
