#!/usr/bin/env python3
"""Measures desktop programs in a window from the outside, the same way for the game and its peers.

For each round it starts the command on the given X display and records: the time from the start
until a new top-level window is viewable, the time until a log line appears (when a pattern is
given), the resident memory a few seconds after the start, the CPU time over an idle stretch (all
threads, and all processes of the program's process group: a GL driver's helper threads and a
D-Bus session started for it count), and the last line matching --summary. It prints one
JSON object with the median of every figure.
"""
import argparse
import ctypes
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import threading
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


class X11:
    """Just enough Xlib through ctypes to list the viewable top-level windows."""

    class Attrs(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                    ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                    ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                    ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                    ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                    ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                    ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                    ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                    ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]

    def __init__(self, display):
        self.lib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(X11.Attrs)]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        # Windows come and go between the query and the look at each: ignore such errors.
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler(lambda dpy, err: 0)
        self.lib.XSetErrorHandler(self._ignore)
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"measure: cannot open display {display}")
        self.root = self.lib.XDefaultRootWindow(self.dpy)

    def click(self, x, y):
        """A left click at root coordinates, through the XTEST extension."""
        tst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        tst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_ulong]
        tst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        tst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.lib.XFlush(self.dpy)
        time.sleep(0.05)
        tst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.lib.XFlush(self.dpy)
        time.sleep(0.05)
        tst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.lib.XFlush(self.dpy)

    def geometry(self, window):
        attrs = X11.Attrs()
        self.lib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs))
        return attrs.x, attrs.y

    def viewable(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        found = set()
        if not self.lib.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(n)):
            return found
        for i in range(n.value):
            attrs = X11.Attrs()
            if self.lib.XGetWindowAttributes(self.dpy, children[i], ctypes.byref(attrs)) and \
                    attrs.map_state == 2 and attrs.width > 1 and attrs.height > 1:
                found.add(children[i])
        if children:
            self.lib.XFree(children)
        return found


def group_members(pgid):
    """The processes of a process group: a program and whatever helpers it started (a D-Bus session)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid:
            members.append((int(entry), fields))
    return members


def cpu_seconds(pgid):
    return sum(int(f[11]) + int(f[12]) for _, f in group_members(pgid)) / CLK_TCK


def rss_mib(pgid):
    total = 0
    for pid, _ in group_members(pgid):
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024 if total else None


def one_round(args, x11):
    before = x11.viewable()
    env = dict(os.environ, DISPLAY=args.display)
    for kv in args.env:
        k, _, v = kv.partition("=")
        env[k] = v
    start = time.monotonic()
    proc = subprocess.Popen(args.command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL, start_new_session=True)
    seen = {"line": None, "summary": None}
    pattern = re.compile(args.line) if args.line else None
    summary = re.compile(args.summary) if args.summary else None

    def read():
        for raw in proc.stdout:
            text = raw.decode(errors="replace")
            if pattern and seen["line"] is None and pattern.search(text):
                seen["line"] = time.monotonic() - start
            if summary and summary.search(text):
                seen["summary"] = text.strip()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    mapped = None
    while time.monotonic() - start < args.rss_at and proc.poll() is None:
        if mapped is None and x11.viewable() - before:
            mapped = time.monotonic() - start
        time.sleep(0.002 if mapped is None else 0.05)
    rss = rss_mib(proc.pid) if proc.poll() is None else None
    for at, cx, cy in sorted(args.click_at):
        while time.monotonic() - start < at:
            time.sleep(0.02)
        windows = sorted(x11.viewable() - before)
        if windows and proc.poll() is None:
            wx, wy = x11.geometry(windows[0])
            x11.click(wx + int(cx), wy + int(cy))
    while time.monotonic() - start < args.idle_from:
        time.sleep(0.05)
    cpu = still = None
    if proc.poll() is None:
        # Sampled every 0.1 s: the whole stretch, and its stillest second (between moving parts).
        samples = [(time.monotonic(), cpu_seconds(proc.pid))]
        while samples[-1][0] - samples[0][0] < args.idle_seconds and proc.poll() is None:
            time.sleep(0.1)
            try:
                samples.append((time.monotonic(), cpu_seconds(proc.pid)))
            except OSError:
                break
        (t0, c0), (t1, c1) = samples[0], samples[-1]
        if t1 - t0 >= args.idle_seconds * 0.9:
            cpu = 100 * (c1 - c0) / (t1 - t0)
            rates = []
            j = 0
            for i in range(len(samples)):
                while j < len(samples) and samples[j][0] - samples[i][0] < 1.0:
                    j += 1
                if j < len(samples):
                    rates.append(100 * (samples[j][1] - samples[i][1]) / (samples[j][0] - samples[i][0]))
            still = min(rates) if rates else None
    if args.wait_exit:
        try:
            proc.wait(timeout=args.wait_exit)
        except subprocess.TimeoutExpired:
            pass
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    reader.join(timeout=2)
    return {"mapped_ms": None if mapped is None else 1000 * mapped,
            "line_ms": None if seen["line"] is None else 1000 * seen["line"],
            "rss_mib": rss, "idle_cpu_pct": cpu, "stillest_second_cpu_pct": still, "summary": seen["summary"]}


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--display", required=True)
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--line", help="regex of the log line to time (e.g. the first frame)")
    p.add_argument("--summary", help="regex of a log line to report as it stands")
    p.add_argument("--rss-at", type=float, default=5.0, help="seconds after start to read RSS")
    p.add_argument("--idle-from", type=float, default=5.0, help="seconds after start the idle stretch begins")
    p.add_argument("--idle-seconds", type=float, default=10.0)
    p.add_argument("--wait-exit", type=float, default=0, help="seconds to let the program end by itself")
    p.add_argument("--click-at", nargs=3, type=float, action="append", default=[], metavar=("SECONDS", "X", "Y"),
                   help="click the new window at X Y (window pixels) this long after start (repeatable)")
    p.add_argument("--env", action="append", default=[], help="NAME=VALUE for the program")
    p.add_argument("command", nargs=argparse.REMAINDER)
    args = p.parse_args()
    if args.command and args.command[0] == "--":
        args.command = args.command[1:]
    x11 = X11(args.display)
    rounds = [one_round(args, x11) for _ in range(args.rounds)]
    out = {}
    for key in ("mapped_ms", "line_ms", "rss_mib", "idle_cpu_pct", "stillest_second_cpu_pct"):
        values = [r[key] for r in rounds if r[key] is not None]
        out[key] = statistics.median(values) if values else None
    out["summary"] = next((r["summary"] for r in reversed(rounds) if r["summary"]), None)
    json.dump(out, sys.stdout)
    print()


if __name__ == "__main__":
    main()
