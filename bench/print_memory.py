#!/usr/bin/env python3
"""Peak memory and time of one printed page, per printer destination.

Runs paycalc_a headless (virtual clock) through the form of a grade 11 person to
the tax sheet, once without printing (the idle figure) and once with Ctrl-P for
each destination, and prints the median wall time of the whole run and its peak
memory (maximum resident set, from GNU time): the time against the file:
destination's run, the memory against the run that prints nothing.

  python3 bench/print_memory.py --build build-rel [--runs 7]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

TO_SHEET = ("{Space}{Enter}abc{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}"
            "10000{Enter}50000{Enter}{Enter}")


def run(program, workdir, keys, printer):
    with open(os.path.join(workdir, "keys.txt"), "w") as f:
        f.write(keys)
    report = os.path.join(workdir, "time.txt")
    argv = ["/usr/bin/time", "-f", "%e %M", "-o", report, program, "--headless",
            "--at", "2001-11-19 10:00:00", "--keys", "keys.txt"]
    if printer:
        argv += ["--printer", printer]
    start = time.perf_counter()
    subprocess.run(argv, cwd=workdir, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    kib = open(report).read().split()[-1]
    return seconds, int(kib) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--program")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    program = os.path.abspath(args.program or os.path.join(args.build, "apps", "paycalc_a"))
    logo = os.path.join(os.path.dirname(program), "LOGO.PIC")
    cases = [("idle (no page)", TO_SHEET, None),
             ("pdf", TO_SHEET + "{Ctrl-P}", "pdf"),
             ("file:", TO_SHEET + "{Ctrl-P}", "file:page.prn")]
    results = {name: [] for name, _, _ in cases}
    for _ in range(args.runs):
        for name, keys, printer in cases:
            with tempfile.TemporaryDirectory() as workdir:
                if os.path.exists(logo):
                    shutil.copy(logo, workdir)
                results[name].append(run(program, workdir, keys, printer))
    # Time against the file: destination (the same keys, the page's bytes appended to
    # a file): a run without Ctrl-P ends on the sheet's key cycle instead, which
    # takes longer than printing. Memory against the run that prints nothing.
    base_time = statistics.median(t for t, _ in results["file:"])
    idle_peak = statistics.median(m for _, m in results["idle (no page)"])
    print(f"runs: {args.runs}, medians")
    print(f"{'destination':<16} {'seconds':>8} {'ms vs file:':>12} {'peak MiB':>9} {'MiB vs idle':>12}")
    for name, _, _ in cases:
        seconds = statistics.median(t for t, _ in results[name])
        peak = statistics.median(m for _, m in results[name])
        print(f"{name:<16} {seconds:>8.3f} {1000 * (seconds - base_time):>12.1f} {peak:>9.1f} {peak - idle_peak:>12.1f}")

if __name__ == "__main__":
    main()
