#!/usr/bin/env python3
"""Measures the printed pages of a batch run, as an office makes them.

For each size it writes a Thai staff list (bench_batch_rows --write-sheet: a fifth
of the rows refused) and then, round after round in the same order, times
  - paycalc_a --batch IN --out OUT --pages OUT.pdf --jobs 1
  - paycalc_a --batch IN --out OUT --pages OUT.pdf [--jobs N ...]
  - paycalc_a --batch IN --out OUT --pages OUT.pdf   (the default: every processor)
taking the wall time, the processor time (user + system) and the peak memory (GNU
time's maximum resident set). It prints the median of each, pages per second,
pages per second per job (wall time), pages per processor-second (the per-core
figure that a shared machine's noise disturbs least), and the PDF's bytes per page,
and checks that every run wrote the same PDF.

  python3 bench/batch_pages.py --build build-rel [--rows 20000,100000] [--runs 3]
      [--dir /tmp/paycalc-bench] [--jobs N ...]
"""
import argparse
import filecmp
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv):
    """Wall seconds, processor seconds, peak MiB and standard error of one run."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", report.name] + argv,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if done.returncode not in (0, 1):
            raise SystemExit(f"{' '.join(argv)} exited {done.returncode}: {done.stderr}")
        peak, user, system = report.read().split()[-3:]
        return seconds, float(user) + float(system), int(peak) / 1024.0, done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-rel")
    parser.add_argument("--rows", default="20000,100000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--dir", default="/tmp/paycalc-bench")
    parser.add_argument("--jobs", type=int, action="append", default=[],
                        help="also time --jobs N (may be given more than once)")
    args = parser.parse_args()
    program = os.path.join(args.build, "apps", "paycalc_a")
    writer = os.path.join(args.build, "bench", "bench_batch_rows")
    os.makedirs(args.dir, exist_ok=True)
    processors = os.cpu_count()

    print(f"processors: {processors}, runs: {args.runs}, medians")
    print(f"{'rows':>8} {'pages':>8} {'what':<10} {'seconds':>8} {'pages/s':>9} {'/s/job':>7} "
          f"{'/cpu-s':>7} {'B/page':>7} {'peak MiB':>9}")
    for rows in (int(r) for r in args.rows.split(",")):
        sheet = os.path.join(args.dir, f"thai-{rows}.csv")
        if not os.path.exists(sheet):
            subprocess.run([writer, f"--write-sheet={sheet}", f"--rows={rows}"], check=True)
        kinds = [("--jobs 1", 1)] + [(f"--jobs {j}", j) for j in args.jobs] + [("default", 0)]
        measured = {name: [] for name, _ in kinds}
        pages = 0
        for _ in range(args.runs):
            for name, jobs in kinds:
                pdf = os.path.join(args.dir, f"pages-{jobs}.pdf")
                argv = [program, "--batch", sheet, "--out", os.devnull, "--pages", pdf]
                if jobs:
                    argv += ["--jobs", str(jobs)]
                seconds, cpu, peak, err = run(argv)
                pages = int(re.search(r"(\d+) pages? written", err).group(1))
                measured[name].append((seconds, cpu, peak))
        first = os.path.join(args.dir, "pages-1.pdf")
        size = os.path.getsize(first)
        for name, jobs in kinds:
            pdf = os.path.join(args.dir, f"pages-{jobs}.pdf")
            if not filecmp.cmp(first, pdf, shallow=False):
                raise SystemExit(f"{name} wrote another PDF than --jobs 1")
            seconds = statistics.median(m[0] for m in measured[name])
            cpu = statistics.median(m[1] for m in measured[name])
            peak = max(m[2] for m in measured[name])
            threads = jobs or min(processors, 64)
            print(f"{rows:>8} {pages:>8} {name:<10} {seconds:>8.2f} {pages / seconds:>9,.0f} "
                  f"{pages / seconds / threads:>7,.0f} {pages / cpu:>7,.0f} {size / pages:>7,.0f} {peak:>9.1f}")
        for _, jobs in kinds:
            os.remove(os.path.join(args.dir, f"pages-{jobs}.pdf"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
