#!/usr/bin/env bash
# Exactly one widget also where the settings folder takes no lock: two
# starts at the same moment, round after round, give one widget and one
# start that hands over, with the settings folder read only (the lock in
# the runtime folder, or without one in a folder of the user's own in the
# temporary folder) or the lock's name taken by a folder. A start that
# finds no place at all for a lock says so in one line and still starts.
#
# Permissions do not bind root: run as root, the starts run as nobody.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xwidget.sh"
begin_x_test "$@"
chmod 755 "$work"

if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  uid=65534
else
  as_user=()
  uid=$(id -u)
fi
# A folder the starting user owns (mode $2).
user_folder() {
  mkdir -p "$1"
  [ "$uid" = "$(id -u)" ] || chown "$uid:$uid" "$1"
  chmod "$2" "$1"
}
# A folder the starting user cannot write to.
read_only_folder() {
  mkdir -p "$1"
  chmod 555 "$1"
}

home=$work/home
user_folder "$home" 700
settings_dir=$XDG_CONFIG_HOME/Kordex
running() { kill -0 "$1" 2>/dev/null; }
no_program_windows() { [ -z "$(class_windows)" ]; }
widget_count() { widget_windows | grep -c .; }

# The settings folder as the case wants it, with a settings file in it.
fresh_settings() {
  chmod -R u+w "$XDG_CONFIG_HOME" 2>/dev/null
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$settings_dir"
  printf '[General]\nvaros=Szeged\n' >"$settings_dir/Nimbora2.conf"
  chmod 755 "$XDG_CONFIG_HOME"
  case $1 in
    read-only) chmod 444 "$settings_dir/Nimbora2.conf"; read_only_folder "$settings_dir" ;;
    writable) user_folder "$settings_dir" 700; [ "$uid" = "$(id -u)" ] || chown "$uid:$uid" "$settings_dir/Nimbora2.conf" ;;
  esac
}

start() {
  env "$@" HOME="$home" XDG_CACHE_HOME="$home/cache" "${as_user[@]}" "$nimbora" 2>>"$work/stderr" &
  PIDS+=($!)
}
stop_all() {
  local pid
  for pid in "${PIDS[@]}"; do running "$pid" && kill "$pid" && wait "$pid" 2>/dev/null; done
  PIDS=()
  wait_until 10 no_program_windows
}

# $1 rounds of two starts at the same moment, with the environment $3...;
# every round must give exactly one widget and one start that hands over.
rounds() {
  local n=$1 what=$2 good=0 round
  shift 2
  : >"$work/stderr"
  for ((round = 1; round <= n; round++)); do
    PIDS=()
    start "$@"
    start "$@"
    local ok=1
    wait_for_widget >/dev/null || { fail "$what, round $round: no single widget showed ($(widget_count) widgets)"; ok=0; }
    one_left() { ! running "${PIDS[0]}" || ! running "${PIDS[1]}"; }
    if wait_until 25 one_left; then
      local p
      for p in "${PIDS[@]}"; do
        running "$p" && continue
        wait "$p"
        local status=$?
        [ "$status" = 0 ] || { fail "$what, round $round: the start that handed over ended with $status"; ok=0; }
      done
    else
      fail "$what, round $round: both starts kept running"
      ok=0
    fi
    [ "$(widget_count)" = 1 ] || { fail "$what, round $round: $(widget_count) widgets"; ok=0; }
    stop_all
    good=$((good + ok))
  done
  [ "$good" = "$n" ] && pass "$what: one widget in each of $n rounds"
  grep -q 'no lock file' "$work/stderr" && fail "$what: a start said it took no lock: $(head -n1 "$work/stderr")"
}

runtime=$work/runtime
user_folder "$runtime" 700
fresh_settings read-only
rounds 20 "read-only settings folder" XDG_RUNTIME_DIR="$runtime"
ls "$runtime"/Nimbora2-*.lock >/dev/null 2>&1 && pass "the lock fell back to the runtime folder" ||
  fail "no lock in the runtime folder: $(ls -A "$runtime")"

tmp=$work/tmp
mkdir -p "$tmp" && chmod 1777 "$tmp"
rounds 5 "read-only settings folder, no runtime folder" -u XDG_RUNTIME_DIR TMPDIR="$tmp"
ls "$tmp/nimbora-$uid"/Nimbora2-*.lock >/dev/null 2>&1 && pass "the lock fell back to the user's folder in the temporary folder" ||
  fail "no lock in $tmp/nimbora-$uid: $(ls -A "$tmp")"

fresh_settings writable
mkdir "$settings_dir/Nimbora2.lock"
[ "$uid" = "$(id -u)" ] || chown "$uid:$uid" "$settings_dir/Nimbora2.lock"
rounds 5 "the lock's name taken by a folder" XDG_RUNTIME_DIR="$runtime"

# Nowhere to put a lock: the start says so once, and still becomes the widget.
fresh_settings read-only
closed=$work/closed-tmp
read_only_folder "$closed"
: >"$work/stderr"
PIDS=()
start -u XDG_RUNTIME_DIR TMPDIR="$closed"
wait_for_widget >/dev/null && pass "without any place for a lock the start still becomes the widget" ||
  fail "no widget without a place for a lock"
said=$(grep -c 'no lock file can be taken' "$work/stderr")
[ "$said" = 1 ] && pass "it says once that it took no lock" || fail "said $said times: $(cat "$work/stderr")"
stop_all

chmod -R u+w "$XDG_CONFIG_HOME" "$closed"
end_x_test
