#!/usr/bin/env bash
# --help and --version answer before the toolkit starts: without a display,
# with status 0, without creating the settings or any file, wherever they
# stand among the arguments. Anything else (a near miss too) starts the
# widget, which without an X display says so in one line and ends with
# status 1, again without creating any file.
set -u
nimbora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
extra_env=()
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/config" "${extra_env[@]}" \
    timeout 20 "$nimbora" "$@" >"$work/out" 2>"$work/err"
}
# arguments | pattern the first output line must match
cases=(
  "--help|^Usage: nimbora "
  "-h|^Usage: nimbora "
  "--version|^nimbora \(Nimbora\+\) [0-9]+\.[0-9]+"
  "--debug --version|^nimbora \(Nimbora\+\) "
  "--version --help|^nimbora \(Nimbora\+\) "
  "--DEBUG --help|^Usage: nimbora "
)
for c in "${cases[@]}"; do
  IFS='|' read -r args pattern <<<"$c"
  read -ra argv <<<"$args"
  run "${argv[@]}"
  status=$?
  first=$(head -n1 "$work/out")
  if [ "$status" != 0 ]; then fail "$args: status $status ($(head -c 300 "$work/err"))"
  elif ! grep -Eq "$pattern" <<<"$first"; then fail "$args: first line '$first'"
  elif [ -s "$work/err" ]; then fail "$args: wrote to standard error: $(head -c 300 "$work/err")"
  elif [ -n "$(ls -A "$work" | grep -v -x -e out -e err)" ]; then fail "$args: left files: $(ls -A "$work")"
  else echo "ok: $args"; fi
done
grep -q 'NIMBORA_FEED_HOST' <(run --help; cat "$work/out") || fail "--help does not name the host variables"
grep -q -- '--once \[--place NAME\] \[--format text|json|waybar\]' <(run --help; cat "$work/out") \
  || fail "--help does not list --once"
run --once --help
grep -q '^Usage: nimbora ' "$work/out" || fail "--help after --once did not answer"

# A host setting that is more than a host (and port) is refused before
# anything else: status 2, one line naming the variable and not repeating
# the value, nothing created; --help still answers.
# variable | value
refused=(
  "NIMBORA_FEED_HOST|http://x.example"
  "NIMBORA_SERVICE_HOST|user:secret@x.example"
  "NIMBORA_PROGRAM_HOST|x.example/path"
  "NIMBORA_FEED_HOST|x example"
  "NIMBORA_SERVICE_HOST|2001:db8::1"
  "NIMBORA_PROGRAM_HOST|x.example:0"
)
for c in "${refused[@]}"; do
  IFS='|' read -r variable value <<<"$c"
  extra_env=("$variable=$value")
  run
  status=$?
  lines=$(grep -c . "$work/err")
  if [ "$status" != 2 ]; then fail "$variable=$value: status $status"
  elif [ "$lines" != 1 ] || ! grep -q "^Nimbora+: $variable " "$work/err"; then fail "$variable=$value: said: $(cat "$work/err")"
  elif grep -qF "$value" "$work/err" || grep -q secret "$work/err"; then fail "$variable=$value: repeated the value"
  elif [ -s "$work/out" ]; then fail "$variable=$value: wrote to standard output"
  elif [ -n "$(ls -A "$work" | grep -v -x -e out -e err)" ]; then fail "$variable=$value: left files: $(ls -A "$work")"
  else echo "ok: $variable=$value refused: $(cat "$work/err")"; fi
  run --help
  [ $? = 0 ] && ! grep -q secret "$work/out" || fail "$variable=$value: --help did not answer, or showed the value"
  # The status-bar reading uses the same hosts, so it is refused alike.
  run --once
  [ $? = 2 ] && [ ! -s "$work/out" ] || fail "$variable=$value: --once not refused"
done
extra_env=()

# No information option (a near miss neither): the widget tries to start,
# finds no X display and says so in one line that names the way out.
for args in "" "--debug" "--helpx" "--Version" "-version"; do
  read -ra argv <<<"$args"
  run "${argv[@]}"
  status=$?
  if [ "$status" != 1 ] || grep -q '^Usage' "$work/out"; then fail "'$args': status $status, output $(head -c 300 "$work/out")"
  elif [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q 'X display.*XWayland' "$work/err"; then
    fail "'$args': not one line that says why: $(head -c 600 "$work/err")"
  elif [ -s "$work/out" ]; then fail "'$args': wrote to standard output"
  elif [ -n "$(ls -A "$work" | grep -v -x -e out -e err)" ]; then fail "'$args': left files: $(ls -A "$work")"
  else echo "ok: '$args' says there is no X display"; fi
  rm -rf "$work/home" "$work/config"
done

# A display named but not answering is no better.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4095 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  timeout 20 "$nimbora" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" = 1 ] && grep -q ':4095 does not answer' "$work/err"; then echo "ok: a display that does not answer"
else fail "a display that does not answer: status $status, $(head -c 300 "$work/err")"; fi
exit $((failures > 0))
