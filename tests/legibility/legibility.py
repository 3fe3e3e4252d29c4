#!/usr/bin/env python3
"""How well the program font reads: OCR character error rate beside two reference fonts.

  legibility.py --render render_words [--captions caption_list] --words FILE...
                [--work DIR] [--per-word] [--confusions N] [--fail-unless-below-etl]

Every word (from the word files, and each run of Thai letters in every caption that
caption_list lists) is drawn three times: by the program's own text drawing
(render_words), in ETL 16 px and in Loma 14 px. Each picture is cropped to its ink,
scaled x6 with nearest neighbour, padded, blurred with a Gaussian of radius 3 px and
read by tesseract (language tha, one text line). The character error rate of each
font over the same words, and the most frequent confusions, are printed; with
--per-word every word is listed with what was read in each font.
With --fail-unless-below-etl the exit status is 1 unless our rate is below ETL's.
A missing engine, language, font or module is an error (status 2), never a pass.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unicodedata

try:
    from PIL import Image, ImageFilter, ImageOps
    import reference_fonts
except ImportError as missing:
    sys.exit("legibility: %s (the distribution's python3-pil is needed)" % missing)

from cer import Score, normalise

SCALE = 6
BLUR_RADIUS = 3
PADDING = 6 * SCALE  # white around the scaled ink, in pixels
THAI_RUN = re.compile("[\u0e01-\u0e5b]+")


class Failure(Exception):
    pass


def read_word_file(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")]


def caption_words(caption_list):
    """Each run of Thai letters in every caption, in the order listed."""
    run = subprocess.run([caption_list], capture_output=True, text=True, encoding="utf-8")
    if run.returncode != 0:
        raise Failure("caption_list failed: " + run.stderr.strip())
    words = []
    for line in run.stdout.splitlines():
        thai = line.split("\t")[3]
        words.extend(THAI_RUN.findall(thai))
    return words


def render_ours(render_words, words):
    """Our font's 1-bit picture of each word, or None for a word without program codes."""
    run = subprocess.run([render_words], input="\n".join(words) + "\n", capture_output=True, text=True,
                         encoding="utf-8")
    if run.returncode != 0:
        raise Failure("render_words failed: " + run.stderr.strip())
    lines = run.stdout.split("\n")
    pictures, at = [], 0
    for _ in words:
        head = lines[at].split()
        at += 1
        if head[0] == "skip":
            pictures.append(None)
            continue
        width, height = int(head[1]), int(head[2])
        image = Image.new("1", (width, height), 0)
        pixels = image.load()
        for y in range(height):
            for x, c in enumerate(lines[at + y]):
                if c == "#":
                    pixels[x, y] = 1
        at += height
        pictures.append(image)
    return pictures


def prepare(picture):
    """Black on white, cropped to the ink, scaled, padded and blurred."""
    box = picture.getbbox()
    ink = picture.crop(box) if box else Image.new("1", (8, 8), 0)
    grey = ink.convert("L").point(lambda v: 0 if v else 255)
    grey = grey.resize((grey.width * SCALE, grey.height * SCALE), Image.Resampling.NEAREST)
    grey = ImageOps.expand(grey, border=PADDING, fill=255)
    return grey.filter(ImageFilter.GaussianBlur(BLUR_RADIUS))


def start_reading(pictures, folder):
    """Writes the prepared pictures and starts one tesseract on all of them."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for k, picture in enumerate(pictures):
        path = os.path.join(folder, "%04d.png" % k)
        prepare(picture).save(path)
        paths.append(path)
    with open(os.path.join(folder, "list.txt"), "w") as f:
        f.write("\n".join(paths) + "\n")
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    command = ["tesseract", os.path.join(folder, "list.txt"), os.path.join(folder, "read"),
               "-l", "tha", "--psm", "7", "tsv"]
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def finish_reading(process, folder, count):
    """What tesseract read in each picture, in order."""
    _, errors = process.communicate()
    if process.returncode != 0:
        raise Failure("tesseract failed: " + errors.strip())
    texts = [""] * count
    seen = set()
    with open(os.path.join(folder, "read.tsv"), encoding="utf-8") as f:
        next(f)  # the column names
        for row in f:
            cells = row.rstrip("\n").split("\t")
            page = int(cells[1]) - 1
            seen.add(page)
            if cells[0] == "5":  # a word
                texts[page] += cells[11]
    if len(seen) != count:
        raise Failure("tesseract read %d of %d pictures in %s" % (len(seen), count, folder))
    return texts


def shown(ch):
    """A character as it can be read in a log: marks over a dotted circle, with the name."""
    if not ch:
        return "(nothing)"
    name = unicodedata.name(ch, "U+%04X" % ord(ch)).replace("THAI CHARACTER ", "").replace("THAI DIGIT ", "DIGIT ")
    glyph = "\u25cc" + ch if unicodedata.category(ch) == "Mn" else ch
    return "%s %s" % (glyph, name)


def check_tools():
    if shutil.which("tesseract") is None:
        raise Failure("tesseract is not installed (Debian: tesseract-ocr, tesseract-ocr-tha)")
    langs = subprocess.run(["tesseract", "--list-langs"], capture_output=True, text=True)
    if "tha" not in langs.stdout.split():
        raise Failure("tesseract has no Thai (Debian: tesseract-ocr-tha)")
    for path, package in [(reference_fonts.ETL_PATH, "xfonts-thai-etl"), (reference_fonts.LOMA_PATH, "fonts-tlwg-loma-ttf")]:
        if not os.path.exists(path):
            raise Failure("%s is missing (Debian: %s)" % (path, package))


def measure(args):
    check_tools()
    words, sources = [], {}
    for path in args.words:
        for word in read_word_file(path):
            sources.setdefault(word, os.path.basename(path))
    if args.captions:
        for word in caption_words(args.captions):
            sources.setdefault(word, "captions")
    words = list(sources)

    ours = render_ours(args.render, words)
    fonts = [("ours", None), ("ETL 16 px", reference_fonts.EtlFont()), ("Loma 14 px", reference_fonts.LomaFont())]
    pictures = {"ours": ours}
    for name, font in fonts[1:]:
        pictures[name] = [font.draw(w) for w in words]
    # Only words that every font can draw are compared.
    kept = [k for k in range(len(words)) if all(pictures[name][k] is not None for name, _ in fonts)]
    skipped = {name: [words[k] for k in range(len(words)) if pictures[name][k] is None] for name, _ in fonts}

    folders = {name: os.path.join(args.work, folder) for (name, _), folder in zip(fonts, ["ours", "etl", "loma"])}
    processes = {name: start_reading([pictures[name][k] for k in kept], folders[name]) for name, _ in fonts}
    readings = {name: finish_reading(processes[name], folders[name], len(kept)) for name, _ in fonts}

    scores = {name: Score() for name, _ in fonts}
    rows = []
    for i, k in enumerate(kept):
        row = [words[k]]
        for name, _ in fonts:
            wrong = scores[name].add(words[k], readings[name][i])
            row.append("%s (%d)" % (normalise(readings[name][i]) or "-", wrong))
        rows.append(row)
    with open(os.path.join(args.work, "readings.tsv"), "w", encoding="utf-8") as f:
        f.write("word\t" + "\t".join(name for name, _ in fonts) + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")

    from_files = sum(1 for w in words if sources[w] != "captions")
    print("legibility: %d words (%d from word lists, %d from captions), %d compared" %
          (len(words), from_files, len(words) - from_files, len(kept)))
    for name, _ in fonts:
        why = "no program code" if name == "ours" else "%s cannot draw them" % name
        print("  skipped, %s: %d %s" % (why, len(skipped[name]), " ".join(skipped[name])))
    if args.per_word:
        print("\nword | read in " + " | ".join(name for name, _ in fonts) + " (errors)")
        for row in rows:
            print(" | ".join(row))
    print("\n%-11s %7s %14s %12s" % ("font", "CER", "errors/chars", "words wrong"))
    for name, _ in fonts:
        s = scores[name]
        print("%-11s %6.1f%% %7d/%-6d %5d/%-5d" % (name, 100 * s.rate, s.errors, s.length, s.wrong_words, s.words))
    for name, _ in fonts:
        print("\nmost frequent confusions, %s (expected -> read: count)" % name)
        for (expected, got), count in scores[name].top_confusions(args.confusions):
            print("  %-24s -> %-24s %3d" % (shown(expected), shown(got), count))
    print("\nreadings of every word: %s" % os.path.join(args.work, "readings.tsv"))

    ours_rate, etl_rate = scores["ours"].rate, scores["ETL 16 px"].rate
    if args.fail_unless_below_etl and not ours_rate < etl_rate:
        print("FAIL: our character error rate %.1f%% is not below ETL's %.1f%%" % (100 * ours_rate, 100 * etl_rate))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--render", required=True, help="the render_words program")
    parser.add_argument("--captions", help="the caption_list program (adds every caption's words)")
    parser.add_argument("--words", action="append", default=[], help="a word file, one word a line")
    parser.add_argument("--work", default="legibility-work", help="folder for the pictures and readings")
    parser.add_argument("--per-word", action="store_true", help="list every word with what was read")
    parser.add_argument("--confusions", type=int, default=15, help="how many confusion pairs to show")
    parser.add_argument("--fail-unless-below-etl", action="store_true")
    args = parser.parse_args()
    if not args.words and not args.captions:
        parser.error("give --words FILE or --captions")
    try:
        return measure(args)
    except (Failure, OSError) as failure:
        print("legibility: %s" % failure, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
