#!/usr/bin/env bash
# The widget's memory, start-up and idle cost against a bare Qt 6 Widgets
# program (bench/lean/bare.cpp), both under Xvfb + openbox + trayer and
# against the sample data server, measured in one run. Prints a table of
# medians and ratios. A benchmark, not a test: it takes RUNS x (60 x TICKS
# + 75) s, and with valgrind installed about 3 min more for the instruction
# counts of a tick.
#
#   scripts/bench-lean.sh [RUNS (default 3)] [START-UPS (default 7)]
#
# NIMBORA_BENCH_WIDGET names another widget binary (e.g. an older build);
# NIMBORA_BENCH_TICKS the ticks each run measures (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
paint_runs=${2:-7}
bash scripts/build.sh nimbora nimbora-fakeweb bench_lean_bare bench_lean_curltick bench_lean_qtcurltick bench_lean_windowtick bench_lean_firstdamage >/dev/null
# A binary linked moments ago sits in dirty page-cache pages until written
# back, and smaps counts those as the process's own Private_Dirty (about
# 1 MB for the widget): write them back first.
sync

source scripts/fakeweb-env.sh
FAKEWEB_PID=
trap '[ -n "$FAKEWEB_PID" ] && kill "$FAKEWEB_PID" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM HUP
# A month page of about 100 KB, as the real one is (the sample's own is
# under 4 KB).
start_fakeweb build/nimbora-fakeweb --page-bytes 102400

WITH_TRAY=1 bash scripts/with-x.sh python3 scripts/bench-lean.py build "$runs" "$paint_runs"
