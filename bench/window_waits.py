#!/usr/bin/env python3
"""Times the waits of the window flows with and without --responsive.

Starts paycalc_<edition> under Xvfb for each timing and measures, from the moment
xdotool has sent the key to the moment the effect is seen:
  - tune: Space while the start-up picture is up, until the screen changes;
  - message: after a pay that is not on the ladder, the first key of the right
    pay, until the message box is gone again;
  - sheet Enter: Enter on the tax sheet, until the sheet is replaced by the menu;
  - Ctrl-P: Ctrl-P on the tax sheet, until the program reports the page kept.
The screen is looked at through xwd every few tens of milliseconds, so each figure
is the program's time plus up to one look.

  python3 bench/window_waits.py --build build [--runs 3] [--edition a]
"""
import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_host import find_window, start_xvfb, xdotool  # noqa: E402


def capture(display, window):
    """The window's pixels as bytes (32 bits a pixel) and its width."""
    dump = subprocess.run(["xwd", "-silent", "-id", window], env=dict(os.environ, DISPLAY=display),
                          capture_output=True).stdout
    if len(dump) < 100:
        return b"", 0
    header = struct.unpack(">25I", dump[:100])
    header_size, width, height, bytes_per_line, ncolors = header[0], header[4], header[5], header[12], header[19]
    start = header_size + ncolors * 12
    return dump[start:start + bytes_per_line * height], bytes_per_line // 4


def region(pixels, width, x1, y1, x2, y2):
    return b"".join(pixels[(y * width + x1) * 4:(y * width + x2) * 4] for y in range(y1, y2))


def wait_until(test, limit_s=60.0):
    start = time.monotonic()
    while not test():
        if time.monotonic() - start > limit_s:
            return None
        time.sleep(0.02)
    return time.monotonic() - start


def changed(display, window, box, before):
    pixels, width = capture(display, window)
    return bool(pixels) and region(pixels, width, *box) != before


def snapshot(display, window, box):
    pixels, width = capture(display, window)
    return region(pixels, width, *box)


def type_text(display, window, text):
    for c in text:
        xdotool(display, "key", "--window", window, {"\n": "Return"}.get(c, c))
        time.sleep(0.05)


SHEET = (300, 60, 640, 430)      # the tax sheet, not its blinking hint
MESSAGE = (320, 85, 612, 135)    # the wrong-pay message box
PERSON = "\n\n1\n7260\n1\n0\n0\n"  # from the menu to the confirmation of a grade-1 person


def one_run(app, edition, responsive, work):
    server, display = start_xvfb()
    log = os.path.join(work, "stderr.log")
    args = [os.path.join(app, f"paycalc_{edition}"), "--printer", "pdf:" + work] + (["--responsive"] if responsive else [])
    with open(log, "w") as err:
        program = subprocess.Popen(args, cwd=app, env=dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy"),
                                   stdout=subprocess.DEVNULL, stderr=err)
    figures = {}
    try:
        window = find_window(display, "edition")
        time.sleep(1.0)
        picture = snapshot(display, window, SHEET)
        xdotool(display, "key", "--window", window, "space")
        figures["tune"] = wait_until(lambda: changed(display, window, SHEET, picture))
        time.sleep(0.5)
        # A pay between rungs, then the right one typed at once.
        type_text(display, window, "\n\n1\n4150\n")
        time.sleep(0.5)
        calm = snapshot(display, window, MESSAGE)
        xdotool(display, "key", "--window", window, "7")
        figures["message"] = wait_until(lambda: changed(display, window, MESSAGE, calm))
        type_text(display, window, "260\n1\n0\n0\n\n")
        time.sleep(0.5)
        sheet = snapshot(display, window, SHEET)
        xdotool(display, "key", "--window", window, "Return")
        figures["sheet Enter"] = wait_until(lambda: changed(display, window, SHEET, sheet))
        time.sleep(0.5)
        type_text(display, window, "\n" + PERSON + "\n")
        time.sleep(0.5)
        before = open(log).read().count("kept as")
        xdotool(display, "key", "--window", window, "ctrl+p")
        figures["Ctrl-P"] = wait_until(lambda: open(log).read().count("kept as") > before)
    finally:
        program.terminate()
        program.wait(10)
        server.kill()
        server.wait()
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--edition", default="a")
    args = parser.parse_args()
    app = os.path.abspath(os.path.join(args.build, "apps"))
    rows = {}
    for responsive in (False, True):
        results = []
        for _ in range(args.runs):
            with tempfile.TemporaryDirectory() as work:
                results.append(one_run(app, args.edition, responsive, work))
        rows[responsive] = results
    print("| flow | reference timing (s) | --responsive (s) |")
    print("|---|---|---|")
    for flow in ("tune", "message", "sheet Enter", "Ctrl-P"):
        cells = []
        for responsive in (False, True):
            values = [r[flow] for r in rows[responsive] if r.get(flow) is not None]
            cells.append(f"{statistics.median(values):.2f}" if values else "n/a")
        print(f"| {flow} | {cells[0]} | {cells[1]} |")


if __name__ == "__main__":
    main()
