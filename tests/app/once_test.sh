#!/usr/bin/env bash
# nimbora --once against the sample data server, with no display at all:
# each format for a normal reading and for the warning bands, the feed gone,
# the month page gone, either answering with a page that holds nothing a
# reader looks for, a temperature that does not convert, an unknown place,
# bad arguments; the exit statuses;
# the settings neither created nor changed; and the status-bar snippets of
# the README, run as they stand there.
set -u
nimbora=$1
fakeweb=$2
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
catalogue=$here/../../places/settlements.txt
source "$here/../../scripts/fakeweb-env.sh"

work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
control=$work/feed-control
portal=portal.example.com
service=service.example.com

# Starts a sample server with the given options; its proxy address is in
# http_proxy.
serve() {
  FAKEWEB_PORT= start_fakeweb "$fakeweb" --moon-phase-today --feed-control "$control" "$@" || exit 1
  servers+=("$FAKEWEB_PID")
}
serve
normal_proxy=$http_proxy
serve --missing /rss/localweather.php
feed_gone_proxy=$http_proxy
serve --missing /ismeret-tar/naphold/index.php
month_gone_proxy=$http_proxy
serve --junk /rss/localweather.php
feed_junk_proxy=$http_proxy
serve --junk /ismeret-tar/naphold/index.php
month_junk_proxy=$http_proxy

# One run: no display of any kind, a home of its own, a 60 s bound (each
# request is bounded by 60 s; the sample server answers at once).
proxy=$normal_proxy
# The folders where the widget would take its lock stay empty.
mkdir -m 700 "$work/runtime" "$work/tmp"
once() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" \
    HOME="$work/home" XDG_CONFIG_HOME="$work/config" http_proxy="$proxy" HTTP_PROXY="$proxy" \
    NIMBORA_PORTAL_SITE_NAME=$portal NIMBORA_SERVICE_SITE_NAME=$service \
    timeout 60 "$nimbora" --once "$@" >"$work/out" 2>"$work/err"
}
json_field() { python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))[sys.argv[2]]; print("" if v is None else v)' "$work/out" "$1"; }

# A reading in every format at a chosen temperature. The sky description
# comes from the sample server; the three formats must tell the same.
# temperature | class the warning band gives
bands=(
  "20|"
  "-11|cold"
  "5|cold"
  "0|cold"
  "27|hot"
  "36|hot"
)
for c in "${bands[@]}"; do
  IFS='|' read -r t class <<<"$c"
  echo "0 $t" >"$control"
  once --place bAJA --format json
  status=$?
  if [ "$status" != 0 ] || [ -s "$work/err" ]; then fail "$t: json: status $status, $(cat "$work/err")"; continue; fi
  # Prints the sky description for the other formats.
  if ! sky=$(python3 - "$work/out" "$t" "$class" <<'EOF'
import json, re, sys
r = json.load(open(sys.argv[1]))
t, cls = sys.argv[2], sys.argv[3]
clock = re.compile(r"^\d{1,2}:\d{2}$")
assert r["place"] == "Baja", r["place"]
assert r["temperature"] == t + " \u02d9C", r["temperature"]
assert r["celsius"] == float(t)
assert r["sky"] and isinstance(r["skyCode"], int)
assert (r["warningClass"] or "") == cls
assert (r["warning"] or "").startswith("Figyelem!\n") == bool(cls)
assert r["moonPhase"], "no moon phase"
for k in ("sunrise", "sunset", "moonrise", "moonset", "refreshed"):
    assert clock.match(r[k] or ""), k
assert r["failed"] == [] and r["errors"] == []
print(r["sky"])
EOF
  ); then
    fail "$t: json: $(cat "$work/out")"
    continue
  fi
  cp "$work/out" "$work/reading.json"
  once --place Baja
  status=$?
  line=$(cat "$work/out")
  if [ "$status" != 0 ] || [ "$line" != "Baja $t ˙C $sky" ] || [ -s "$work/err" ]; then
    fail "$t: text: status $status, '$line' (sky '$sky')"
    continue
  fi
  once --format waybar --place BAJA
  status=$?
  if [ "$status" != 0 ] || [ -s "$work/err" ]; then fail "$t: waybar: status $status, $(cat "$work/err")"; continue; fi
  if ! python3 - "$work/out" "$work/reading.json" "$line" "$class" <<'EOF'; then fail "$t: waybar: $(cat "$work/out")"; continue; fi
import json, sys
w = json.load(open(sys.argv[1]))
r = json.load(open(sys.argv[2]))
assert sorted(w) == ["class", "text", "tooltip"], sorted(w)
assert w["text"] == sys.argv[3]
assert w["class"] == sys.argv[4]
tip = w["tooltip"].split("\n")
for hint, key in (("A napkelte", "sunrise"), ("A napnyugta", "sunset"),
                  ("A holdkelte", "moonrise"), ("A holdnyugta", "moonset")):
    assert hint + " időpontja: " + r[key] in tip, hint
assert r["moonPhase"] in tip
if sys.argv[4]:
    assert "Figyelem!" in tip
EOF
  echo "ok: $t degrees in every format (${class:-no warning})"
done

# One source gone, or answering with what no reader reads (a page of a
# site under maintenance), or a temperature written with a comma where the
# locale writes a point: what could be read is printed, the status is 1,
# and what the bar says of it goes to standard error: the widget's own
# words for a source gone, a sentence for an answer not read. A feed
# without a temperature gives no refresh time, a temperature that does not
# convert no warning class.
# proxy | the feed's temperature | format | what | the words | check of the output
failing=(
  "$feed_gone_proxy|12|text|feed gone|Az $portal oldal nem elérhető, vagy nincs internetkapcsolat.|[ \"\$(cat out)\" = Baja ]"
  "$feed_gone_proxy|12|json|feed gone|Az $portal oldal nem elérhető, vagy nincs internetkapcsolat.|python3 -c 'import json; r=json.load(open(\"out\")); assert r[\"failed\"] == [\"feed\"] and r[\"temperature\"] is None and r[\"refreshed\"] is None and r[\"sunrise\"] and r[\"moonPhase\"]'"
  "$feed_gone_proxy|12|waybar|feed gone|Az $portal oldal nem elérhető, vagy nincs internetkapcsolat.|python3 -c 'import json; w=json.load(open(\"out\")); assert w[\"text\"] == \"Baja\" and w[\"class\"] == \"unavailable\" and \"nem elérhető\" in w[\"tooltip\"]'"
  "$month_gone_proxy|12|text|month page gone|A $service oldal nem elérhető.|grep -qx 'Baja 12 ˙C ..*' out"
  "$month_gone_proxy|12|json|month page gone|A $service oldal nem elérhető.|python3 -c 'import json; r=json.load(open(\"out\")); assert r[\"failed\"] == [\"almanac\"] and r[\"temperature\"] and r[\"refreshed\"] and r[\"sunrise\"] is None and r[\"moonPhase\"] is None'"
  "$month_gone_proxy|12|waybar|month page gone|A $service oldal nem elérhető.|python3 -c 'import json; w=json.load(open(\"out\")); assert w[\"text\"].startswith(\"Baja 12 \") and w[\"class\"] == \"\" and \"időpontja\" not in w[\"tooltip\"]'"
  "$feed_junk_proxy|12|text|feed not read|Az $portal oldal válasza nem értelmezhető.|[ \"\$(cat out)\" = Baja ]"
  "$feed_junk_proxy|12|json|feed not read|Az $portal oldal válasza nem értelmezhető.|python3 -c 'import json; r=json.load(open(\"out\")); assert r[\"failed\"] == [\"feed\"] and r[\"temperature\"] is None and r[\"refreshed\"] is None and r[\"sunrise\"]'"
  "$feed_junk_proxy|12|waybar|feed not read|Az $portal oldal válasza nem értelmezhető.|python3 -c 'import json; w=json.load(open(\"out\")); assert w[\"text\"] == \"Baja\" and w[\"class\"] == \"unavailable\" and \"frissítve\" not in w[\"tooltip\"] and \"elérhető\" not in w[\"tooltip\"]'"
  "$month_junk_proxy|12|text|month page not read|A $service oldal válasza nem értelmezhető.|grep -qx 'Baja 12 ˙C ..*' out"
  "$month_junk_proxy|12|json|month page not read|A $service oldal válasza nem értelmezhető.|python3 -c 'import json; r=json.load(open(\"out\")); assert r[\"failed\"] == [\"almanac\"] and r[\"refreshed\"] and r[\"sunrise\"] is None'"
  "$month_junk_proxy|12|waybar|month page not read|A $service oldal válasza nem értelmezhető.|python3 -c 'import json; w=json.load(open(\"out\")); assert w[\"class\"] == \"\" and \"List index\" not in w[\"tooltip\"] and \"időpontja\" not in w[\"tooltip\"]'"
  "$normal_proxy|5,5|text|temperature not read|A hőmérséklet nem értelmezhető: 5,5|grep -qx 'Baja 5,5 ˙C ..*' out"
  "$normal_proxy|5,5|json|temperature not read|A hőmérséklet nem értelmezhető: 5,5|python3 -c 'import json; r=json.load(open(\"out\")); assert r[\"failed\"] == [\"feed\"] and r[\"temperature\"] == \"5,5 \\u02d9C\" and r[\"celsius\"] is None and r[\"warningClass\"] is None and r[\"refreshed\"]'"
  "$normal_proxy|5,5|waybar|temperature not read|A hőmérséklet nem értelmezhető: 5,5|python3 -c 'import json; w=json.load(open(\"out\")); assert w[\"text\"].startswith(\"Baja 5,5 \") and w[\"class\"] == \"\"'"
)
for c in "${failing[@]}"; do
  IFS='|' read -r proxy temperature format what words check <<<"$c"
  echo "0 $temperature" >"$control"
  # The C locale writes a point.
  LC_ALL=C.UTF-8 once --place Baja --format "$format"
  status=$?
  if [ "$status" != 1 ]; then fail "$what, $format: status $status"
  elif [ "$(cat "$work/err")" != "Nimbora+: $words" ]; then fail "$what, $format: said '$(cat "$work/err")'"
  elif ! eval "$check" 2>/dev/null; then fail "$what, $format: printed $(cat "$work/out")"
  else echo "ok: $what, $format: status 1, '$words'"; fi
done
echo "0 12" >"$control"
proxy=$normal_proxy

# An unknown place: status 2, nothing on standard output, and up to five
# catalogue names offered, the nearest first.
# typed | a name that must be offered first
unknown=(
  "Bajaa|Baja"
  "szegedd|Szeged"
  "kecskemet|Kecskemét"
)
for c in "${unknown[@]}"; do
  IFS='|' read -r typed first <<<"$c"
  once --place "$typed"
  status=$?
  offered=$(sed -n 's/.*the closest in the list: //p' "$work/err")
  IFS=',' read -ra names <<<"$offered"
  bad=
  for n in "${names[@]}"; do grep -qxF "${n# }" "$catalogue" || bad="$bad '${n# }'"; done
  if [ "$status" != 2 ] || [ -s "$work/out" ]; then fail "'$typed': status $status, printed $(cat "$work/out")"
  elif [ "${#names[@]}" != 5 ] || [ -n "$bad" ]; then fail "'$typed': offered '$offered' (not in the list:$bad)"
  elif [ "${names[0]}" != "$first" ] || ! grep -qF "unknown place \"$typed\"" "$work/err"; then fail "'$typed': said $(cat "$work/err")"
  else echo "ok: unknown place '$typed' offers $offered"; fi
done

# Bad arguments: status 2, the usage on standard error, no request made.
bad_arguments=(
  "--format xml"
  "--format"
  "--place"
  "--format=JSON"
  "--debug"
  "--placeBaja"
  "extra"
)
for args in "${bad_arguments[@]}"; do
  read -ra argv <<<"$args"
  proxy=http://127.0.0.1:9 # nothing listens there: a request would fail, not hang
  once "${argv[@]}"
  status=$?
  if [ "$status" != 2 ] || [ -s "$work/out" ] || ! grep -q '^Usage: nimbora --once' "$work/err"; then
    fail "'$args': status $status, out $(cat "$work/out"), err $(cat "$work/err")"
  else echo "ok: '$args' refused: $(head -n1 "$work/err")"; fi
done
proxy=$normal_proxy
# The forms with "=" are the same options.
once --place=baja --format=text
[ $? = 0 ] && grep -q '^Baja ' "$work/out" && echo "ok: --place=NAME --format=FORMAT" || fail "--place= --format=: $(cat "$work/out" "$work/err")"

# So far no settings were there, and none were made.
if [ -e "$work/config" ] || [ -e "$work/home" ]; then fail "created $(find "$work/config" "$work/home" 2>/dev/null)"
else echo "ok: no settings folder created"; fi
left=$(find "$work/runtime" "$work/tmp" -mindepth 1)
if [ -n "$left" ]; then fail "left files where a lock goes: $left"
else echo "ok: no lock taken"; fi

# Stored settings are read, never changed: a stored place in a file with a
# stray line (the widget would copy it beside and rewrite it), and another
# file beside it.
settings=$work/config/Kordex
mkdir -p "$settings"
printf '[General]\nvaros=Szeged\nstartcount=7\na stray line\n' >"$settings/Nimbora2.conf"
echo partial >"$settings/Nimbora2.conf.saving-Ab12Cd"
touch -d '2001-02-03 04:05:06' "$settings"/* "$settings"
snapshot() { (cd "$work/config" && find . -printf '%p %s %T@ %m\n' | sort && cat Kordex/*); }
before=$(snapshot)
once
status=$?
if [ "$status" != 0 ] || ! grep -q '^Szeged ' "$work/out"; then fail "stored place: status $status, $(cat "$work/out" "$work/err")"
elif [ "$(snapshot)" != "$before" ]; then fail "the settings folder changed: $(snapshot)"
else echo "ok: the stored place read, the settings folder left as it was"; fi
once --place Baja --format json
[ $? = 0 ] && [ "$(json_field place)" = Baja ] && [ "$(snapshot)" = "$before" ] && echo "ok: --place wins over the stored place" \
  || fail "--place with stored settings: $(cat "$work/out")"

# The README's snippets, as they stand there: the Waybar configuration is
# JSON, and each bar's command (run with sh -c, as the bars run it) prints
# what that bar expects.
mkdir -p "$work/bin"
ln -s "$nimbora" "$work/bin/nimbora"
python3 - "$readme" "$work/snippet" <<'EOF' || fail "the README's status-bar snippets: see above"
import json, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
section = text.split("\n## Status bars\n", 1)[1].split("\n## ", 1)[0]
blocks = re.findall(r"```(\w+)\n(.*?)```", section, re.S)
assert [kind for kind, _ in blocks] == ["json", "css", "ini", "ini"], [kind for kind, _ in blocks]
waybar = json.loads(blocks[0][1])
module = waybar["custom/nimbora"]
assert "custom/nimbora" in waybar["modules-right"] and module["return-type"] == "json"
polybar = dict(re.findall(r"^(\S+) = (.*)$", blocks[2][1], re.M))
assert blocks[2][1].startswith("[module/nimbora]\n") and polybar["type"] == "custom/script"
i3blocks = dict(re.findall(r"^(\w+)=(.*)$", blocks[3][1], re.M))
assert blocks[3][1].startswith("[nimbora]\n")
for name, command in (("waybar", module["exec"]), ("polybar", polybar["exec"]), ("i3blocks", i3blocks["command"])):
    open(sys.argv[2] + "." + name, "w").write(command)
EOF
for bar in waybar polybar i3blocks; do
  [ -f "$work/snippet.$bar" ] || continue
  for p in "$normal_proxy" "$month_gone_proxy"; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" HOME="$work/home" \
      XDG_CONFIG_HOME="$work/config" http_proxy="$p" timeout 60 sh -c "$(cat "$work/snippet.$bar")" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$bar" = waybar ]; then
      python3 -c 'import json; w=json.load(open("out")); assert w["text"].startswith("Baja ")' 2>/dev/null
    else
      [ "$(wc -l <"$work/out")" = 1 ] && grep -q '^Baja 12 ˙C ' "$work/out"
    fi
    shown=$?
    if [ "$status" != 0 ] || [ "$shown" != 0 ]; then fail "README $bar command: status $status, printed $(cat "$work/out")"
    else echo "ok: the README's $bar command prints $(cat "$work/out")"; fi
  done
done
exit $((failures > 0))
