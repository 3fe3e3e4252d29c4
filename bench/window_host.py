#!/usr/bin/env python3
"""Measures the real program in its window under a virtual X server.

Each run starts paycalc_<edition> under Xvfb with PAYCALC_LATENCY_TRACE set, and
  - start-up: from just before the process is started to the end of its first
    presented frame (the trace's first_frame_unix_ns);
  - idle CPU: stops the start-up tune with Space, lets the main menu settle, then
    reads utime+stime from /proc/PID/stat over --idle-seconds with the clock
    running, as a share of one core;
  - key to frame: presses Right in the main menu (a multiple of three times, so the
    highlight ends on item 1), then Enter and letters for the name field; the
    trace gives, per key, the time from the key event reaching the host to the end
    of the next presented frame;
  - peak memory: VmHWM from /proc/PID/status at the end of the run.
Then it ends the program with SIGTERM (which must exit 0) and prints the median of
each figure over the runs.

  python3 bench/window_host.py --build build-bench [--runs 5] [--idle-seconds 30]
      [--edition a] [--audio dummy|none|disk]

--audio dummy (the default) gives the program an audio device paced like a real
one (its callback thread runs); none leaves it without one.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def free_display():
    for number in range(200 + os.getpid() % 300, 1000, 3):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise SystemExit("no free X display number")


def start_xvfb():
    display = free_display()
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = "/tmp/.X11-unix/X" + display[1:]
    for _ in range(100):
        if os.path.exists(socket):
            return server, display
        time.sleep(0.05)
    server.kill()
    raise SystemExit("Xvfb did not start")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def trace_lines(path):
    try:
        with open(path) as f:
            return [line.split() for line in f if line.strip()]
    except FileNotFoundError:
        return []


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=15)


def find_window(display, name):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--name", name], env=dict(os.environ, DISPLAY=display),
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        if out.strip():
            return out.split()[0]
        time.sleep(0.1)
    raise SystemExit("the window did not open")


def keys(display, window, names, pause):
    for name in names:
        xdotool(display, "key", "--window", window, name)
        time.sleep(pause)


def one_run(args, app_dir):
    server, display = start_xvfb()
    trace = tempfile.mktemp(prefix="paycalc-trace-")
    env = dict(os.environ, DISPLAY=display, PAYCALC_LATENCY_TRACE=trace)
    if args.audio == "none":
        env["SDL_AUDIODRIVER"] = "none"  # no such driver: the program runs without audio
    elif args.audio == "disk":
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=trace + ".raw")
    else:
        env["SDL_AUDIODRIVER"] = "dummy"
    program = os.path.join(app_dir, "paycalc_" + args.edition)
    try:
        started_ns = time.time_ns()
        proc = subprocess.Popen([program], cwd=app_dir, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = find_window(display, "Pay and tax calculator")
        for _ in range(100):
            first = [l for l in trace_lines(trace) if l[0] == "first_frame_unix_ns"]
            if first:
                break
            time.sleep(0.05)
        startup_ms = (int(first[0][1]) - started_ns) / 1e6 if first else float("nan")
        xdotool(display, "windowfocus", window)
        time.sleep(1.5)  # the picture check and the logo; the start-up tune is playing
        keys(display, window, ["space"], 0.5)  # stops the tune: the main menu
        time.sleep(2)
        before = cpu_ticks(proc.pid)
        t0 = time.monotonic()
        time.sleep(args.idle_seconds)
        used = cpu_ticks(proc.pid) - before
        idle_share = used / os.sysconf("SC_CLK_TCK") / (time.monotonic() - t0)
        keys(display, window, ["Right"] * args.moves, 0.25)
        keys(display, window, ["Return"], 1.0)
        keys(display, window, list("abcdefghij"), 0.25)
        time.sleep(0.5)
        peak = peak_kib(proc.pid)
        proc.send_signal(signal.SIGTERM)
        code = proc.wait(timeout=10)
        lines = trace_lines(trace)
        moves = [int(l[2]) / 1000 for l in lines if l[0] == "key" and l[1] == "Right"]
        typed = [int(l[2]) / 1000 for l in lines if l[0] == "key" and len(l[1]) == 1 and l[1].isalpha()]
        notes = [" ".join(l) for l in lines if l[0] in ("window", "audio")]
        return dict(startup_ms=startup_ms, idle_share=idle_share, move_ms=statistics.median(moves) if moves else float("nan"),
                    typed_ms=statistics.median(typed) if typed else float("nan"), peak_kib=peak, exit=code,
                    notes=notes, moves=len(moves), typed=len(typed))
    finally:
        if 'proc' in locals() and proc.poll() is None:
            proc.kill()
            proc.wait()
        server.terminate()
        server.wait()
        for path in (trace, trace + ".raw"):
            if os.path.exists(path):
                os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-bench", help="the build directory (with apps/)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--moves", type=int, default=30, help="Right presses (a multiple of 3)")
    parser.add_argument("--edition", default="a", choices="abc")
    parser.add_argument("--audio", default="dummy", choices=["dummy", "none", "disk"])
    args = parser.parse_args()
    app_dir = os.path.abspath(os.path.join(args.build, "apps"))
    results = []
    for i in range(args.runs):
        try:
            r = one_run(args, app_dir)
        except SystemExit as failure:  # a virtual display that did not come up: once more
            print(f"run {i + 1}: {failure}; again", flush=True)
            r = one_run(args, app_dir)
        results.append(r)
        print(f"run {i + 1}: start-up {r['startup_ms']:.1f} ms, idle {100 * r['idle_share']:.3f}% of a core, "
              f"menu move {r['move_ms']:.3f} ms ({r['moves']} keys), typed character {r['typed_ms']:.3f} ms "
              f"({r['typed']} keys), peak {r['peak_kib'] / 1024:.1f} MiB, exit {r['exit']}", flush=True)
    print("; ".join(results[0]["notes"]))
    median = lambda key: statistics.median(r[key] for r in results)
    print(f"median of {args.runs} runs on {os.cpu_count()} cores: start-up to first frame {median('startup_ms'):.1f} ms, "
          f"idle CPU {100 * median('idle_share'):.3f}% of one core over {args.idle_seconds:g} s, "
          f"key to frame: menu move {median('move_ms'):.3f} ms, typed character {median('typed_ms'):.3f} ms, "
          f"peak memory (VmHWM) {median('peak_kib') / 1024:.1f} MiB")
    return 0 if all(r["exit"] == 0 for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
