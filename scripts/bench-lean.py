#!/usr/bin/env python3
"""The widget against a bare Qt window; run by scripts/bench-lean.sh, which
provides the display (Xvfb + openbox + trayer) and the sample data server
(http_proxy). Prints each figure as widget, baseline and their ratio,
medians over the runs."""
import glob
import re
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build, runs, paint_runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
WIDGET = [os.environ.get("NIMBORA_BENCH_WIDGET") or os.path.join(build, "nimbora")]
BARE = [os.path.join(build, "bench/lean/bench_lean_bare")]
CURLTICK = os.path.join(build, "bench/lean/bench_lean_curltick")
QTCURLTICK = os.path.join(build, "bench/lean/bench_lean_qtcurltick")
WINDOWTICK = os.path.join(build, "bench/lean/bench_lean_windowtick")
FIRSTDAMAGE = os.path.join(build, "bench/lean/bench_lean_firstdamage")
WIDGET_TITLE, BARE_TITLE = "Nimbora+", "Bare Qt"

# Start-up and idle timeline of one long run, seconds after exec. The
# widget's refresh timer runs from its construction, so its ticks fall
# about 60 s apart from 60 s in; each tick is measured in a window from
# 10 s before to 15 s after it. The 30 s wake-up window lies between the
# first tick's window and the second's. At least two ticks: the first is
# reported apart from the later ones. One more tick after those counts the
# pages each program touches (clearing the pages' referenced bits may itself
# cost, so no CPU is measured in that tick).
MEMORY_AT = 20
TICKS = max(2, int(os.environ.get("NIMBORA_BENCH_TICKS", "3")))
PAGES_TICK = TICKS + 1
PAGE_BYTES = os.sysconf("SC_PAGE_SIZE")
TICK_BEFORE, TICK_AFTER = 10, 15
WAKE_FROM, WAKE_TO = 78, 108


def launch(cmd, home):
    return subprocess.Popen(cmd, env=home_env(home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def home_env(home):
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))


def stop(proc):
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def first_paint_ms(cmd, title):
    """Exec to the first damage of the window titled `title`, as the X
    server reports it (bench_lean_firstdamage starts and ends the program)."""
    with tempfile.TemporaryDirectory() as home:
        res = subprocess.run([FIRSTDAMAGE, title] + cmd, env=home_env(home), capture_output=True, text=True,
                             timeout=60)
        if res.returncode != 0 or not res.stdout.startswith("first-damage "):
            raise RuntimeError(f"{cmd[0]}: no first paint ({res.stderr.strip()})")
        return float(res.stdout.split()[1])


def proc_kb(pid, table, field):
    """A "Field:  N kB" line of /proc/PID/<table>."""
    with open(f"/proc/{pid}/{table}") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(field)


def smaps_kb(pid, field):
    return proc_kb(pid, "smaps_rollup", field)


def status_kb(pid, field):
    return proc_kb(pid, "status", field)


def cpu_ns(pid):
    # schedstat has nanoseconds (stat only clock ticks); summed over the
    # threads alive now.
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def switches(pid):
    seen = {}
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        tid = path.split("/")[-2]
        try:
            with open(path) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        seen[tid] = int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return seen


def clear_referenced(pid):
    with open(f"/proc/{pid}/clear_refs", "w") as f:
        f.write("1")


def referenced_kb(pid):
    """Memory the process has touched since clear_referenced: its own
    pages and the shared ones alike (code pages of libraries included)."""
    total = 0
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            if line.startswith("Referenced:"):
                total += int(line.split()[1])
    return total


def sleep_until(t0, at):
    time.sleep(max(0.0, t0 + at - time.monotonic()))


def long_run():
    """Both programs side by side on the same display, and libcurl at the
    widget's pace, alone, from a bare Qt event loop and from the bare window
    showing its refresh time: the five requests at start, then once a
    minute, on caches gone cold as the widget's are."""
    with tempfile.TemporaryDirectory() as home_w, tempfile.TemporaryDirectory() as home_b, \
            tempfile.TemporaryDirectory() as home_t:
        t0 = time.monotonic()
        procs = {"widget": launch(WIDGET, home_w), "bare": launch(BARE, home_b)}
        # One tick more than measured: each would end right after its last.
        cold = subprocess.Popen(curltick_cmd(PAGES_TICK + 1, 60), stdout=subprocess.DEVNULL)
        cold_qt = subprocess.Popen([QTCURLTICK] + curltick_cmd(0)[1:3] + [str(PAGES_TICK + 1)],
                                   stdout=subprocess.DEVNULL)
        cold_window = launch([WINDOWTICK] + curltick_cmd(0)[1:3] + [str(PAGES_TICK + 1)], home_t)
        paced = {"curl_paced": cold, "qt_curl_paced": cold_qt, "window_paced": cold_window}
        try:
            out = {k: {} for k in procs}
            sleep_until(t0, MEMORY_AT)
            for k, p in procs.items():
                out[k]["dirty"] = smaps_kb(p.pid, "Private_Dirty")
                out[k]["rss"] = status_kb(p.pid, "VmRSS")
            ticking = {"widget": procs["widget"], **paced}
            ticks = {k: [] for k in ticking}
            for n in range(1, TICKS + 1):
                at = 60 * n
                sleep_until(t0, at - TICK_BEFORE)
                before = {k: cpu_ns(p.pid) for k, p in ticking.items()}
                sleep_until(t0, at + TICK_AFTER)
                for k, p in ticking.items():
                    ticks[k].append((cpu_ns(p.pid) - before[k]) / 1e6)
                if n == 1:
                    wake_up_count(procs, t0, out)
            out["widget"]["ticks"] = ticks.pop("widget")
            out.update(ticks)
            sleep_until(t0, 60 * PAGES_TICK - TICK_BEFORE)
            for p in ticking.values():
                clear_referenced(p.pid)
            sleep_until(t0, 60 * PAGES_TICK + TICK_AFTER)
            if any(p.poll() is not None for p in ticking.values()):
                raise RuntimeError("a program ended before its pages were counted")
            out["pages"] = {k: referenced_kb(p.pid) * 1024 // PAGE_BYTES for k, p in ticking.items()}
            for k, p in procs.items():
                out[k]["dirty_later"] = smaps_kb(p.pid, "Private_Dirty")
            return out
        finally:
            for p in procs.values():
                stop(p)
            for p in paced.values():
                if p.poll() is None:
                    stop(p)


def wake_up_count(procs, t0, out):
    """Voluntary context switches of every thread between two ticks,
    sampled often so that a thread ending inside the window still counts
    with its last reading; a thread born inside counts from 0. A thread
    that ends woke up to do so, which its count never shows."""
    sleep_until(t0, WAKE_FROM)
    first = {k: switches(p.pid) for k, p in procs.items()}
    last = {k: dict(v) for k, v in first.items()}
    born = {k: 0 for k in procs}
    ended = {k: set() for k in procs}
    while time.monotonic() < t0 + WAKE_TO:
        for k, p in procs.items():
            now = switches(p.pid)
            ended[k] |= set(last[k]) - set(now)
            for tid, n in now.items():
                if tid not in first[k] and tid not in last[k]:
                    born[k] += 1
                    first[k][tid] = 0
                last[k][tid] = n
        time.sleep(0.05)
    for k in procs:
        out[k]["wakeups"] = sum(last[k][t] - first[k].get(t, 0) for t in last[k]) + len(ended[k])
        out[k]["born"] = born[k]
        out[k]["ended"] = len(ended[k])


# The dialogs: opened from the widget's menu with a real right-click and the
# item's key, closed with Escape, as a user would; each measured open and
# after it closed, twice over, all before the first tick. Then the 30 s
# between two ticks, for wake-ups that a used dialog may leave behind.
# The menu is opened and closed once before the dialogs and measured on its
# own: its first showing loads the system font's faces and the keyboard map,
# which stay whether a dialog is ever opened or not, so a dialog is measured
# against the moment before it opened, the menu having been shown.
DIALOGS = [("place list", "v", "Nimbora+ Városlista"), ("options", "b", "Beállítások")]
DIALOG_ROUNDS = 2
DIALOG_SETTLE = 2.0


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def shown_window(title):
    """The program's shown window with exactly this title, or None."""
    for w in xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$"):
        wm_class = subprocess.run(["xprop", "-id", w, "WM_CLASS"], capture_output=True, text=True).stdout
        if '"TForm1"' in wm_class:
            return w
    return None


def wait_for(what, condition, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise RuntimeError(f"{what}: not within {seconds} s")


def open_menu(widget):
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", widget))
    x = int(geometry["X"]) + int(geometry["WIDTH"]) // 2
    y = int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2
    xdotool("mousemove", str(x), str(y), "click", "3")
    wait_for("the widget's menu", popup_open, 5)


def open_dialog(widget, key, title):
    open_menu(widget)
    xdotool("key", key)
    return wait_for(f"the {title} dialog", lambda: shown_window(title))


def popup_open():
    for w in xdotool("search", "--onlyvisible", "--class", "^TForm1$"):
        info = subprocess.run(["xwininfo", "-id", w], capture_output=True, text=True).stdout
        if "Override Redirect State: yes" in info and "Map State: IsViewable" in info:
            children = subprocess.run(["xwininfo", "-children", "-id", w], capture_output=True, text=True).stdout
            if "(the root window)" in children.split("Parent window id:")[1].splitlines()[0]:
                return True
    return False


def close_dialog(dialog, title):
    xdotool("windowactivate", "--sync", dialog)
    xdotool("key", "Escape")
    wait_for(f"the {title} dialog to close", lambda: shown_window(title) is None)


def dialog_run():
    """Private_Dirty and RSS of the widget before its dialogs, with each
    open and after each closed, against the bare window at the same moments;
    then wake-ups between two ticks."""
    with tempfile.TemporaryDirectory() as home_w, tempfile.TemporaryDirectory() as home_b:
        t0 = time.monotonic()
        procs = {"widget": launch(WIDGET, home_w), "bare": launch(BARE, home_b)}
        try:
            samples = []

            def sample(moment):
                samples.append((moment, {k: (smaps_kb(p.pid, "Private_Dirty"), status_kb(p.pid, "VmRSS"))
                                         for k, p in procs.items()}))
                print(f"{moment}: {samples[-1][1]}", file=sys.stderr)

            sleep_until(t0, MEMORY_AT)
            widget = wait_for("the widget's window", lambda: shown_window(WIDGET_TITLE))
            sample("before the menu")
            open_menu(widget)
            xdotool("key", "Escape")
            wait_for("the widget's menu to close", lambda: not popup_open(), 5)
            time.sleep(DIALOG_SETTLE)
            sample("before the dialogs (the menu shown and closed once)")
            for n in range(1, DIALOG_ROUNDS + 1):
                for name, key, title in DIALOGS:
                    dialog = open_dialog(widget, key, title)
                    time.sleep(DIALOG_SETTLE)
                    sample(f"{name} open ({n})")
                    close_dialog(dialog, title)
                    time.sleep(DIALOG_SETTLE)
                    sample(f"{name} closed ({n})")
            if time.monotonic() > t0 + 60 - TICK_BEFORE:
                raise RuntimeError("the dialogs took until the first tick")
            out = {"samples": samples, "widget": {}, "bare": {}}
            wake_up_count(procs, t0, out)
            sleep_until(t0, WAKE_TO)
            sample("after the first tick")
            return out
        finally:
            for p in procs.values():
                stop(p)


def curltick_cmd(ticks, pause_s=0):
    feed = "http://www.idojaras.example.com/rss/localweather.php?varos=Budapest%20I.%20ker"
    month = time.localtime().tm_mon
    almanac = f"http://www.meteo.example.com/ismeret-tar/naphold/index.php?no=0&ful={month}"
    return [CURLTICK, os.environ.get("NIMBORA_FEED_URL", feed), os.environ.get("NIMBORA_ALMANAC_URL", almanac),
            str(ticks), str(pause_s)]


def callgrind_total(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError(f"{path}: no totals")


def callgrind_calls(path, function):
    """How often the dump (written with --compress-strings=no) saw
    `function` called."""
    calls, counting = 0, False
    with open(path) as f:
        for line in f:
            if line.startswith("cfn="):
                # the function itself, not the lambdas named after it
                counting = line.rstrip().endswith(function)
            elif line.startswith("calls=") and counting:
                calls += int(line.split()[0][6:])
                counting = False
    return calls


# Instruction counts: the same for the same binary and input whatever else
# the machine does, where CPU times on a shared machine are not. The widget
# and the bare Qt event loop making the five requests run under callgrind
# side by side; the counters are zeroed and dumped around each tick, windows
# of 50 s, so that each holds one tick (checked) however slowly valgrind
# starts, up to 30 s.
INSTRUCTION_WINDOWS = [(40, 90), (100, 150)]


def instruction_counts():
    """Instructions of a tick: the widget's and the bare Qt event loop's
    making the five requests, each for its first two ticks; and libcurl's
    alone, five requests (the cost of five such ticks back to back less that
    of one, divided by four)."""
    with tempfile.TemporaryDirectory() as out, tempfile.TemporaryDirectory() as home:
        def under_callgrind(name, cmd, **kwargs):
            return subprocess.Popen(["valgrind", "--tool=callgrind", "--compress-strings=no",
                                     f"--callgrind-out-file={out}/{name}.%p"] + cmd,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)

        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        procs = {"widget": under_callgrind("widget", WIDGET, env=env),
                 "qt_curl": under_callgrind("qt_curl", [QTCURLTICK] + curltick_cmd(0)[1:3]
                                            + [str(len(INSTRUCTION_WINDOWS) + 1)])}
        t0 = time.monotonic()
        try:
            for start, end in INSTRUCTION_WINDOWS:
                sleep_until(t0, start)
                for p in procs.values():
                    subprocess.run(["callgrind_control", "-z", str(p.pid)], check=True, capture_output=True)
                sleep_until(t0, end)
                for p in procs.values():
                    subprocess.run(["callgrind_control", "-d", "tick", str(p.pid)], check=True, capture_output=True)
        finally:
            for p in procs.values():
                stop(p)
        counts = {}
        for name, p, what in (("widget", procs["widget"], "RefreshCycle::tick()"),
                              ("qt_curl", procs["qt_curl"], "curl_easy_perform")):
            dumps = sorted(glob.glob(f"{out}/{name}.{p.pid}.*"), key=lambda d: int(d.rsplit(".", 1)[1]))
            expected = 1 if name == "widget" else 5
            for d in dumps:
                seen = callgrind_calls(d, what)
                if seen != expected:
                    raise RuntimeError(f"{name}: {seen} calls of {what} in a window, not {expected}")
            counts[name] = [callgrind_total(d) for d in dumps]
        totals = []
        for ticks in (1, 5):
            subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}/curl{ticks}"]
                           + curltick_cmd(ticks), check=True, capture_output=True)
            totals.append(callgrind_total(f"{out}/curl{ticks}"))
        # a warm-up, then 1 or 5 ticks: four ticks apart
        counts["curl"] = (totals[1] - totals[0]) / 4
        return counts


def curl_tick_ms():
    res = subprocess.run(curltick_cmd(9), check=True, capture_output=True, text=True)
    return float(res.stdout)


def dialog_rows(runs_out):
    """Per moment: Private_Dirty and RSS of the widget against the bare
    window, and the widget's Private_Dirty against its own before the
    dialogs opened (the menu shown once) and before the menu; medians of
    the runs."""
    rows = []
    moments = [m for m, _ in runs_out[0]["samples"]]
    start = statistics.median(r["samples"][0][1]["widget"][0] for r in runs_out)
    before = statistics.median(r["samples"][1][1]["widget"][0] for r in runs_out)
    for i, moment in enumerate(moments):
        dirty_w = statistics.median(r["samples"][i][1]["widget"][0] for r in runs_out)
        dirty_b = statistics.median(r["samples"][i][1]["bare"][0] for r in runs_out)
        rss_w = statistics.median(r["samples"][i][1]["widget"][1] for r in runs_out)
        rss_b = statistics.median(r["samples"][i][1]["bare"][1] for r in runs_out)
        rows.append((f"Private_Dirty, {moment} (widget against its own before the dialogs: "
                     f"{100 * (dirty_w - before) / before:+.1f} %, before the menu: "
                     f"{100 * (dirty_w - start) / start:+.1f} %)", f"{dirty_w / 1024:.2f} MB",
                     f"{dirty_b / 1024:.2f} MB", f"{dirty_w / dirty_b:.2f}x"))
        rows.append((f"RSS, {moment}", f"{rss_w / 1024:.1f} MB", f"{rss_b / 1024:.1f} MB", f"{rss_w / rss_b:.2f}x"))
    def wake(k):
        return (f"{statistics.median(r[k]['wakeups'] for r in runs_out):.0f} "
                f"({statistics.median(r[k]['born'] for r in runs_out):.0f}/"
                f"{statistics.median(r[k]['ended'] for r in runs_out):.0f})")

    rows.append(("wake-ups in 30 s between two ticks after the dialogs (threads born/ended)", wake("widget"),
                 wake("bare"), "-"))
    return rows


def print_table(rows, title):
    print(title)
    print("| figure | widget | bare Qt | ratio |")
    print("|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


def instruction_rows(counted):
    rows = []
    curl_alone = counted["curl"]
    for n, (w, qt) in enumerate(zip(counted["widget"], counted["qt_curl"])):
        which = "first tick" if n == 0 else "second tick"
        rows += [
            (f"instructions in the {which}, callgrind (baseline: libcurl alone, same 5 requests)",
             f"{w / 1e6:.2f} M", f"{curl_alone / 1e6:.2f} M", f"{w / curl_alone:.2f}x"),
            (f"instructions in the {which}, callgrind (baseline: the bare Qt event loop's timer making them)",
             f"{w / 1e6:.2f} M", f"{qt / 1e6:.2f} M", f"{w / qt:.2f}x"),
        ]
    return rows


def main():
    if os.environ.get("NIMBORA_BENCH_ONLY") == "instructions":
        print_table(instruction_rows(instruction_counts()), "Instructions of a tick (callgrind; one run):")
        return
    dialogs = []
    for i in range(runs):
        dialogs.append(dialog_run())
        print(f"dialog run {i + 1}: {dialogs[-1]}", file=sys.stderr)
    if os.environ.get("NIMBORA_BENCH_ONLY") == "dialogs":
        print_table(dialog_rows(dialogs), f"Medians of {runs} runs, the dialogs opened and closed:")
        return
    paint = {"widget": [], "bare": []}
    for i in range(paint_runs):
        # alternating, so that a disturbance of the machine hits both
        paint["widget"].append(first_paint_ms(WIDGET, WIDGET_TITLE))
        paint["bare"].append(first_paint_ms(BARE, BARE_TITLE))
        print(f"first paint run {i + 1}: widget {paint['widget'][-1]:.0f} ms, bare {paint['bare'][-1]:.0f} ms",
              file=sys.stderr)
    longs = []
    for i in range(runs):
        longs.append(long_run())
        print(f"long run {i + 1}: {longs[-1]}", file=sys.stderr)
    curl = [curl_tick_ms() for _ in range(runs)]
    counted = instruction_counts() if shutil.which("valgrind") and shutil.which("callgrind_control") else None

    def med(k, f):
        return statistics.median(r[k][f] for r in longs)

    def med_pages(k):
        return statistics.median(r["pages"][k] for r in longs)

    # The first tick of a run, and every later one (a widget runs all day:
    # the later ticks are what it costs from then on), each against libcurl
    # back to back, and against the same five requests at the same moment,
    # made by libcurl alone and from a bare Qt event loop's timer.
    first_w = statistics.median(r["widget"]["ticks"][0] for r in longs)
    later_w = statistics.median(t for r in longs for t in r["widget"]["ticks"][1:])
    back_to_back = statistics.median(curl)

    def paced_rows(key, baseline):
        first = statistics.median(r[key][0] for r in longs)
        later = statistics.median(t for r in longs for t in r[key][1:])
        pairs = statistics.median(w / b for r in longs for w, b in zip(r["widget"]["ticks"][1:], r[key][1:]))
        return [
            (f"CPU of the first tick (baseline: {baseline})", f"{first_w:.1f} ms", f"{first:.1f} ms",
             f"{first_w / first:.1f}x"),
            (f"CPU per later tick (baseline: {baseline}; median of the ratios)", f"{later_w:.1f} ms",
             f"{later:.1f} ms", f"{pairs:.1f}x"),
        ]

    rows = [
        ("Private_Dirty 20 s after start", f"{med('widget', 'dirty') / 1024:.1f} MB",
         f"{med('bare', 'dirty') / 1024:.1f} MB", f"{med('widget', 'dirty') / med('bare', 'dirty'):.2f}x"),
        (f"Private_Dirty after {TICKS} ticks", f"{med('widget', 'dirty_later') / 1024:.1f} MB",
         f"{med('bare', 'dirty_later') / 1024:.1f} MB",
         f"{med('widget', 'dirty_later') / med('bare', 'dirty_later'):.2f}x"),
        ("RSS 20 s after start", f"{med('widget', 'rss') / 1024:.1f} MB",
         f"{med('bare', 'rss') / 1024:.1f} MB", f"{med('widget', 'rss') / med('bare', 'rss'):.2f}x"),
        ("exec to first paint of the main window (first DAMAGE seen by the X server)", f"{statistics.median(paint['widget']):.0f} ms",
         f"{statistics.median(paint['bare']):.0f} ms",
         f"{statistics.median(paint['widget']) / statistics.median(paint['bare']):.2f}x"),
        ("wake-ups in 30 s between two ticks (threads born/ended)",
         f"{med('widget', 'wakeups'):.0f} ({med('widget', 'born'):.0f}/{med('widget', 'ended'):.0f})",
         f"{med('bare', 'wakeups'):.0f} ({med('bare', 'born'):.0f}/{med('bare', 'ended'):.0f})", "-"),
        ("CPU of the first tick (baseline: libcurl alone, same 5 requests back to back)", f"{first_w:.1f} ms",
         f"{back_to_back:.1f} ms", f"{first_w / back_to_back:.1f}x"),
        (f"CPU per later tick, {len(longs) * (TICKS - 1)} ticks (baseline: libcurl alone back to back)",
         f"{later_w:.1f} ms", f"{back_to_back:.1f} ms", f"{later_w / back_to_back:.1f}x"),
    ]
    rows += paced_rows("curl_paced", "libcurl alone at the same moment, a minute after its last")
    rows += paced_rows("qt_curl_paced", "the same requests from a bare Qt event loop's timer, same moment")
    rows += paced_rows("window_paced", "the bare window making them and showing its refresh time, same moment")
    pages_w = med_pages("widget")
    for key, baseline in (("curl_paced", "libcurl alone, same moment"),
                          ("qt_curl_paced", "the bare Qt event loop's timer, same moment"),
                          ("window_paced", "the bare window showing its refresh time, same moment")):
        rows.append((f"pages touched in a tick (baseline: {baseline})", f"{pages_w:.0f}",
                     f"{med_pages(key):.0f}", f"{pages_w / med_pages(key):.1f}x"))
    if counted:
        rows += instruction_rows(counted)
    else:
        print("valgrind not found: no instruction counts", file=sys.stderr)
    rows += dialog_rows(dialogs)
    print_table(rows, f"Medians of {runs} side-by-side runs ({paint_runs} alternating start-ups for first paint):")


main()
