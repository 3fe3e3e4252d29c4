#!/usr/bin/env python3
"""Measures the batch sheets on files, as an office runs them.

For each size it writes a Thai staff list (bench_batch_rows --write-sheet: every
name a Thai given and family name, every grade and rung, decimals, a fifth of the
rows refused) and then, round after round in the same order, times
  - cat IN > OUT                                  (what the disk and page cache cost)
  - paycalc_a --batch IN --out OUT --jobs 1
  - paycalc_a --batch IN --out OUT                (the default: every processor)
taking the wall time, the processor time (user and system) and the peak memory
(GNU time's maximum resident set). It prints the median of each, rows per second,
and each run's time as a multiple of cat's in the same round, and checks that both
runs wrote the same bytes. On a loaded machine the processor time of --jobs 1 is
the steadier figure: the wall time then includes the waits for a processor.

  python3 bench/batch_files.py --build build-rel [--rows 100000,1000000,5000000]
      [--runs 5] [--dir /tmp/paycalc-bench] [--jobs N ...]
      [--program OTHER/paycalc_a --no-jobs-option] [--before OLD/paycalc_a]

--program times another build of the program on the same sheets (an older one
without --jobs with --no-jobs-option: then only cat and its plain run).
--before also times OLD/paycalc_a at --jobs 1 and the default in the same rounds,
side by side with this build, and checks that it wrote the same sheets.
--streamed also times the default with the sheets on standard output redirected
into the file ("streamed"), as cat writes its copy: --out syncs the finished file to
the disk before it takes its name, and on a fast run that sync is most of the time.
"""
import argparse
import filecmp
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, stdout=None):
    """Wall seconds, processor seconds (user + system) and peak memory (MiB, GNU
    time's maximum resident set) of one process. (The rusage of a child of this
    script would count the script's own memory, which the child has before it
    starts the program.)"""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name] + argv,
                                stdout=stdout, stderr=subprocess.DEVNULL).returncode
        seconds = time.perf_counter() - start
        if status not in (0, 1):
            raise SystemExit(f"{argv[0]} exited {status}")
        user, system, peak = report.read().split()[-3:]
        return seconds, float(user) + float(system), int(peak) / 1024.0


def load():
    """The system's load averages over 1, 5 and 15 minutes: on a shared machine the
    wall times of the default run are worth only as much as the processors free."""
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--rows", default="100000,1000000,5000000")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--dir", default="/tmp/paycalc-bench")
    parser.add_argument("--jobs", type=int, action="append", default=[],
                        help="also time --jobs N (may be given more than once)")
    parser.add_argument("--program")
    parser.add_argument("--no-jobs-option", action="store_true")
    parser.add_argument("--before")
    parser.add_argument("--streamed", action="store_true")
    args = parser.parse_args()
    program = args.program or os.path.join(args.build, "apps", "paycalc_a")
    writer = os.path.join(args.build, "bench", "bench_batch_rows")
    os.makedirs(args.dir, exist_ok=True)

    print(f"processors: {os.cpu_count()}, runs: {args.runs}, medians, load average {load()}")
    print(f"{'rows':>9} {'what':<12} {'seconds':>8} {'rows/s':>11} {'x cat':>6} {'cpu s':>7} {'peak MiB':>9}")
    for rows in (int(r) for r in args.rows.split(",")):
        sheet = os.path.join(args.dir, f"thai-{rows}.csv")
        if not os.path.exists(sheet):
            subprocess.run([writer, f"--write-sheet={sheet}", f"--rows={rows}"], check=True)
        out = os.path.join(args.dir, "out.csv")
        kinds = [("cat", None), ("--jobs 1", 1)] + [(f"--jobs {j}", j) for j in args.jobs] + [("default", 0)]
        if args.streamed:
            kinds += [("streamed", 0)]
        if args.before:
            kinds += [("before -j1", 1), ("before", 0)]
            if args.streamed:
                kinds += [("before str.", 0)]
        if args.no_jobs_option:
            kinds = [("cat", None), ("default", 0)]
        times = {name: [] for name, _ in kinds}
        cpus = {name: [] for name, _ in kinds}
        peaks = {name: [] for name, _ in kinds}
        for round in range(args.runs):
            for name, jobs in kinds:
                if jobs is None:
                    with open(out, "wb") as sink:
                        seconds, cpu, peak = run(["cat", sheet], stdout=sink)
                elif name in ("streamed", "before str."):
                    which = args.before if name.startswith("before") else program
                    with open(out + name.replace(" ", ""), "wb") as sink:
                        seconds, cpu, peak = run([which, "--batch", sheet], stdout=sink)
                else:
                    which = args.before if name.startswith("before") else program
                    argv = [which, "--batch", sheet, "--out", out + name.replace(" ", "")]
                    if jobs:
                        argv += ["--jobs", str(jobs)]
                    seconds, cpu, peak = run(argv)
                times[name].append(seconds)
                cpus[name].append(cpu)
                peaks[name].append(peak)
                # Removed at once, so that the pages written do not pile up in the
                # page cache and slow the runs after them; the last round's two
                # sheets are kept for the comparison.
                written = out if jobs is None else out + name.replace(" ", "")
                if round + 1 < args.runs or name not in ("--jobs 1", "default", "before", "streamed"):
                    os.remove(written)
        if not args.no_jobs_option and not filecmp.cmp(out + "--jobs1", out + "default", shallow=False):
            raise SystemExit("--jobs 1 and the default wrote different sheets")
        if args.before and not filecmp.cmp(out + "before", out + "default", shallow=False):
            raise SystemExit("the build before and this one wrote different sheets")
        if args.streamed and not filecmp.cmp(out + "streamed", out + "default", shallow=False):
            raise SystemExit("the sheets streamed and those of --out differ")
        for name in ("--jobs1", "default", "before", "streamed"):
            if os.path.exists(out + name):
                os.remove(out + name)
        print(f"{rows:>9} rows timed, load average {load()}")
        cat = statistics.median(times["cat"])
        for name, _ in kinds:
            seconds = statistics.median(times[name])
            print(f"{rows:>9} {name:<12} {seconds:>8.3f} {rows / seconds:>11,.0f} "
                  f"{seconds / cat:>6.1f} {statistics.median(cpus[name]):>7.3f} {max(peaks[name]):>9.1f}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
