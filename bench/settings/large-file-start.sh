#!/usr/bin/env bash
# How long a start takes to show the widget with a 16 MiB settings file,
# against a start without a settings file (a benchmark, not a test): real
# starts of the program under X against the sample data server, in turns,
# each timed from its exec until the widget's window is viewable (the
# window is looked for every few milliseconds, so a figure is good to
# about 20 ms). Prints the medians and their ratio.
#
#   scripts/with-x.sh bash bench/settings/large-file-start.sh <nimbora> <nimbora-fakeweb> [starts]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/app/xwidget.sh"
starts=${3:-7}
# The frame changes into its own folder: the programs by their full paths.
begin_x_test "$(realpath "$1")" "$(realpath "$2")"

# 16 MiB of another program's keys, the widget's place last.
large=$work/large.conf
python3 - "$large" <<'EOF'
import sys
with open(sys.argv[1], "wb") as f:
    size, i = 0, 0
    while size < 16 * 1024 * 1024 - 32:
        line = b"k%d=a value of another program\n" % i
        f.write(line)
        size += len(line)
        i += 1
    f.write(b"varos=Eger\n")
EOF

# Milliseconds from exec to a viewable widget.
timed_start() {
  local begin end app
  begin=$(date +%s%N)
  "$nimbora" 2>/dev/null &
  app=$!
  until one_widget_shown; do
    kill -0 $app 2>/dev/null || { echo "the widget ended" >&2; return 1; }
    sleep 0.005
  done
  end=$(date +%s%N)
  kill $app
  wait $app 2>/dev/null
  wait_until 10 sh -c "[ -z \"\$(xdotool search --class '^TForm1\$' 2>/dev/null)\" ]"
  echo $(((end - begin) / 1000000))
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

without=()
with=()
for ((i = 0; i < starts; i++)); do
  rm -rf "$XDG_CONFIG_HOME"
  if t=$(timed_start); then without+=("$t"); else fail "a start without a file"; fi
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/Kordex"
  cp "$large" "$XDG_CONFIG_HOME/Kordex/Nimbora2.conf"
  if t=$(timed_start); then with+=("$t"); else fail "a start with the 16 MiB file"; fi
done
a=$(printf '%s\n' "${without[@]}" | median)
b=$(printf '%s\n' "${with[@]}" | median)
echo "start without a settings file: ${without[*]} ms (median $a)"
echo "start with a 16 MiB settings file: ${with[*]} ms (median $b)"
awk -v a="$a" -v b="$b" 'BEGIN {printf "ratio %.2f\n", b / a}'
end_x_test
