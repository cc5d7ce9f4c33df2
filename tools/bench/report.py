#!/usr/bin/env python3
"""Runs the performance figures of a release build and prints them as one table.

Window figures come from a virtual X server (Xvfb) so they do not depend on a desktop: start to the
window being mapped and to its first picture, RSS 5 s after start, CPU over 10 s on an untouched
main menu and on a stage, and the window's frame times. Headless figures: peak RSS over the menu's
first 10 s, process start to the menu's first frame, and the frame benchmarks of bench/. With
--peers the two same-genre desktop games from Debian are measured in the same X server and the
table gains their columns and the ratios.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HERE = os.path.dirname(os.path.abspath(__file__))
# KDE's game wants a D-Bus session of its own and quits without one.
PEERS = {"swell-foop": ["/usr/games/swell-foop"], "klickety": ["dbus-run-session", "--", "/usr/games/klickety"]}


def start_xvfb():
    """A virtual X server on a free display; returns (process, ':N')."""
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1400x24", "-nolisten",
                             "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("bench: Xvfb did not start")
        number += chunk
    os.close(read)
    return proc, ":" + number.decode().strip()


def measure_window(display, command, rounds, env=(), line=None, summary=None, idle_from=5.0, wait_exit=0):
    args = [sys.executable, os.path.join(HERE, "measure.py"), "--display", display, "--rounds", str(rounds),
            "--idle-from", str(idle_from), "--wait-exit", str(wait_exit)]
    for kv in env:
        args += ["--env", kv]
    if line:
        args += ["--line", line]
    if summary:
        args += ["--summary", summary]
    out = subprocess.run(args + ["--"] + command, capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def tilefall_cmd(build, data, *extra):
    return [os.path.join(build, "app", "desktop", "tilefall"), "--size", "640x1136", "--data", data, "--lang",
            "en", *extra]


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def headless_peak_rss(build, work):
    """Peak RSS of a headless run through the loading screen and 10 s of the menu."""
    data = fresh(os.path.join(work, "headless"))
    # A process of its own, so no earlier child's peak counts.
    probe = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, "
             "stderr=subprocess.DEVNULL, check=True); print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    out = subprocess.run([sys.executable, "-c", probe] + tilefall_cmd(build, data, "--headless", "--frames", "612"),
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"), capture_output=True, text=True, check=True)
    return int(out.stdout.strip()) / 1024


def run_bench(build, name, pattern, filter_=None):
    exe = os.path.join(build, "bench", name)
    args = [exe]
    if filter_:
        args.append("--benchmark_filter=" + filter_)
    out = subprocess.run(args, capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy")).stdout
    found = re.findall(pattern, out)
    return found[-1] if found else None


UNITS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def medians_of(build, name, filter_, counters=()):
    """The median time of a benchmark in ms, then the medians of the named counters (None if missing)."""
    exe = os.path.join(build, "bench", name)
    out = subprocess.run([exe, "--benchmark_filter=" + filter_, "--benchmark_format=json"], capture_output=True,
                         text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy")).stdout
    missing = (None,) * (1 + len(counters))
    try:
        runs = json.loads(out)["benchmarks"]
    except (ValueError, KeyError):
        return missing
    for r in runs:
        if r.get("aggregate_name") == "median":
            return (r["real_time"] * UNITS.get(r.get("time_unit", "ns"), 1e-6),) + tuple(r.get(c) for c in counters)
    return missing


def median_ms_of(build, name, filter_):
    return medians_of(build, name, filter_)[0]


def frame_p95(summary):
    m = re.search(r"p95 ([0-9.]+) ms", summary or "")
    return float(m.group(1)) if m else None


def fmt(v, unit="", digits=1):
    if v is None:
        return "n/a"
    return f"{v:.{digits}f}{unit}"


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--peers", action="store_true")
    args = p.parse_args()

    work = tempfile.mkdtemp(prefix="tilefall-bench-")
    xvfb, display = start_xvfb()
    rows = []  # (figure, tilefall, {peer: value}, unit, digits, goal)
    try:
        env = ["SDL_AUDIODRIVER=dummy"]
        first = "runner: first frame shown"
        # Every round starts from a fresh store, as a first start.
        data = os.path.join(work, "menu")
        menu = measure_window(display, ["sh", "-c", f'rm -rf "{data}"; exec "$0" "$@"'] +
                              tilefall_cmd(args.build, data, "--frames", "1500"), args.rounds, env, line=first,
                              summary=r"runner: drew \d+ frames", idle_from=10.0, wait_exit=15)
        stage_data = os.path.join(work, "stage")
        stage = measure_window(display, ["sh", "-c", f'rm -rf "{stage_data}"; exec "$0" "$@"'] +
                               tilefall_cmd(args.build, stage_data, "--stage", "5", "--frames", "1200"), args.rounds,
                               env, summary=r"runner: drew \d+ frames", idle_from=5.0, wait_exit=10)
        peers = {}
        if args.peers:
            for name, cmd in PEERS.items():
                home = fresh(os.path.join(work, "home-" + name))
                peers[name] = measure_window(display, cmd, args.rounds,
                                             [f"HOME={home}", "XDG_RUNTIME_DIR=" + home, "GTK_A11Y=none",
                                              "NO_AT_BRIDGE=1", "QT_ACCESSIBILITY=0"], idle_from=10.0)

        rows.append(("window: start to window mapped", menu["mapped_ms"],
                     {n: r["mapped_ms"] for n, r in peers.items()}, " ms", 0, ""))
        rows.append(("window: start to first picture", menu["line_ms"], {}, " ms", 0, "<= 250 ms"))
        rows.append(("window: RSS 5 s after start", menu["rss_mib"],
                     {n: r["rss_mib"] for n, r in peers.items()}, " MiB", 1, "<= 60 MiB"))
        rows.append(("window: CPU on the menu, 10 s (stars)", menu["idle_cpu_pct"],
                     {n: r["idle_cpu_pct"] for n, r in peers.items()}, " %", 1, "a few %"))
        rows.append(("window: CPU, stillest second on the menu", menu["stillest_second_cpu_pct"],
                     {n: r["stillest_second_cpu_pct"] for n, r in peers.items()}, " %", 1, "< 1 %"))
        rows.append(("window: CPU on a stage, 10 s (pulsing button)", stage["idle_cpu_pct"], {}, " %", 1, "a few %"))
        rows.append(("window: menu frame p95", frame_p95(menu["summary"]), {}, " ms", 2, "<= 8 ms"))
        rows.append(("window: stage frame p95", frame_p95(stage["summary"]), {}, " ms", 2, "<= 8 ms"))
    finally:
        xvfb.terminate()
        xvfb.wait()

    rows.append(("headless: peak RSS, menu 10 s", headless_peak_rss(args.build, work), {}, " MiB", 1, "<= 40 MiB"))
    start, whole = medians_of(args.build, "startup_bench", "^ProcessStartToMenu/", ("whole_run_ms",))
    rows.append(("headless: process start to menu frame", start, {}, " ms", 0, "<= 150 ms"))
    rows.append(("headless: the same run to its exit", whole, {}, " ms", 0, ""))
    removal = run_bench(args.build, "removal_frame_bench",
                        r"full-board removal frame: median ([0-9.]+) ms, worst ([0-9.]+) ms[^;\n]*(?:; worst in CPU time ([0-9.]+) ms)?")
    value = lambda i: float(removal[i]) if removal and removal[i] else None
    rows.append(("headless: full-board removal, median", value(0), {}, " ms", 2, "<= 4 ms"))
    rows.append(("headless: full-board removal, worst", value(1), {}, " ms", 2, "<= 8 ms"))
    rows.append(("headless: full-board removal, worst CPU time", value(2), {}, " ms", 2, "(without preemption)"))
    resting = run_bench(args.build, "render_bench", r"render frame \(resting tiles\): median ([0-9.]+) ms",
                        "BM_FrameRestingBoard")
    rows.append(("headless: resting board frame", float(resting) if resting else None, {}, " ms", 2, "<= 2 ms"))
    rotated = run_bench(args.build, "render_bench", r"render frame \(rotated, tinted tiles\): median ([0-9.]+) ms",
                        "BM_FrameRotatedTintedTiles")
    rows.append(("headless: 100 rotated tinted tiles frame", float(rotated) if rotated else None, {}, " ms", 2, ""))
    particle = run_bench(args.build, "render_bench", r"particles: median ([0-9.]+) us", "BM_ParticlesPerFrame")
    rows.append(("headless: one particle per frame", float(particle) if particle else None, {}, " us", 2, "<= 1.5 us"))
    text = median_ms_of(args.build, "text_bench", "BM_TextLookup")
    rows.append(("one text lookup", text * 1000 if text is not None else None, {}, " us", 1, ""))
    check = median_ms_of(args.build, "core_data_bench", "BM_OverCheckFullBoard/1")
    rows.append(("move check, one-colour board", check * 1000 if check is not None else None, {}, " us", 1, ""))

    names = list(PEERS) if args.peers else []
    header = ["figure (median of %d)" % args.rounds, "Tilefall"] + names + [f"ratio to {n}" for n in names] + ["goal"]
    table = []
    for figure, value, peer, unit, digits, goal in rows:
        cells = [figure, fmt(value, unit, digits)]
        cells += [fmt(peer.get(n), unit, digits) if n in peer else "" for n in names]
        for n in names:
            pv = peer.get(n)
            cells.append(f"{value / pv:.2f}" if value is not None and pv else "")
        cells.append(goal)
        table.append(cells)
    widths = [max(len(r[i]) for r in [header] + table) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in table:
        print(line(r))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
