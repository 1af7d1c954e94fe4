#!/usr/bin/env python3
"""CPU per second of windowed play and the spread of present intervals.

Runs the game with the autopilot in a real window (start it under a display:
`xvfb-run -a -s "-screen 0 1280x720x24" bench/play_cpu.py`) at 640x480 and 1280x720 in both views.
For each run it samples the process's CPU time (user + system, all threads, from /proc) over the
play after a warm-up, divides by the wall time between the samples, and reads the run summary's
present intervals. With --install BUILD_DIR it also installs that build into a temporary prefix and
reports the installed size.

    bench/play_cpu.py [--binary build/skarvers] [--seconds 20] [--warmup 6] [--install build] [-- GAME ARGS]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

CONFIGS = [("640x480", "basic"), ("640x480", "third"), ("1280x720", "basic"), ("1280x720", "third")]
TICKS = os.sysconf("SC_CLK_TCK")
TARGET_MS = 1000.0 / 60.0


def cpu_seconds(pid, task=None):
    path = f"/proc/{pid}/task/{task}/stat" if task else f"/proc/{pid}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def run(binary, size, view, seconds, warmup, extra):
    data = tempfile.mkdtemp(prefix="skarvers-bench-")
    total = warmup + seconds + 3  # game seconds: one a second at 60 fps, with room to stop
    cmd = [binary, "--start", "initgame", "--autopilot", "--view", view, "--window", size,
           "--seconds", str(total), "--summary", "--data-dir", data] + extra
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
    try:
        time.sleep(warmup)
        cpu0, main0, wall0 = cpu_seconds(proc.pid), cpu_seconds(proc.pid, proc.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, main1, wall1 = cpu_seconds(proc.pid), cpu_seconds(proc.pid, proc.pid), time.monotonic()
        threads = thread_count(proc.pid)
        out, _ = proc.communicate(timeout=120)
    finally:
        if proc.poll() is None:
            proc.kill()
        shutil.rmtree(data, ignore_errors=True)
    summary = {}
    for line in out.splitlines():
        if line.startswith("{"):
            summary = json.loads(line)
    wall = wall1 - wall0
    return {
        "window": size, "view": view,
        "cpu_pct": 100.0 * (cpu1 - cpu0) / wall,
        "main_thread_pct": 100.0 * (main1 - main0) / wall,
        "threads": threads,
        "frame_ms": summary.get("frame_ms", {}),
        "present_ms": summary.get("present_ms", {}),
        "presents_within_1ms_pct": 100.0 * summary.get("present_ms", {}).get("within_1ms", 0.0),
        "peak_rss_mb": summary.get("peak_rss_mb"),
    }


def installed_size(build):
    prefix = tempfile.mkdtemp(prefix="skarvers-install-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        sizes = {}
        for root, _, files in os.walk(prefix):
            for name in files:
                path = os.path.join(root, name)
                top = os.path.relpath(path, prefix).split(os.sep)
                key = "bin" if top[0] == "bin" else "/".join(top[:3]) if top[:2] == ["share", "skarvers"] else "/".join(top[:2])
                sizes[key] = sizes.get(key, 0) + os.path.getsize(path)
        return {"total_mb": sum(sizes.values()) / 1e6, "parts_mb": {k: round(v / 1e6, 2) for k, v in sorted(sizes.items())}}
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/skarvers")
    parser.add_argument("--seconds", type=float, default=20.0, help="measured wall seconds per run")
    parser.add_argument("--warmup", type=float, default=6.0, help="wall seconds before measuring (boot, first wave)")
    parser.add_argument("--only", help="one configuration, e.g. 640x480/basic")
    parser.add_argument("--install", metavar="BUILD_DIR", help="also report the installed size of this build")
    parser.add_argument("game_args", nargs="*", help="after --: more options for the game")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("play_cpu.py: no display; run it under xvfb-run")
    with open("/proc/loadavg") as f:
        print(json.dumps({"load_average": f.read().split()[:3], "lp_num_threads": os.environ.get("LP_NUM_THREADS")}))
    for size, view in CONFIGS:
        if args.only and args.only != f"{size}/{view}":
            continue
        print(json.dumps(run(args.binary, size, view, args.seconds, args.warmup, args.game_args)), flush=True)
    if args.install:
        print(json.dumps({"installed": installed_size(args.install)}))


if __name__ == "__main__":
    main()
