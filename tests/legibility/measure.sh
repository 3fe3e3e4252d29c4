#!/usr/bin/env bash
# Measures how well the program font reads, by hand:
#
#   tests/legibility/measure.sh [--glyphs FILE] [legibility.py options]
#
# Builds the drawing tool in build-legibility/ of this tree (with the font compiled
# from FILE when --glyphs is given, else from assets/font/glyphs.txt) and runs the
# measurement with every word listed and what OCR read in each font. Without --words
# it reads the suite's word list and every caption; with --words FILE only FILE's words.
set -euo pipefail
tree=$(cd "$(dirname "$0")/../.." && pwd)
build=$tree/build-legibility
glyphs=$tree/assets/font/glyphs.txt
args=()
words=no
while [ $# -gt 0 ]; do
  case "$1" in
    --glyphs) glyphs=$(realpath "$2"); shift 2 ;;
    --words) words=yes; args+=("$1" "$(realpath "$2")"); shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAYCALC_BENCH=OFF -DPAYCALC_SDL=OFF \
  -DPAYCALC_GLYPHS="$glyphs" >/dev/null
cmake --build "$build" -j 4 --target render_words caption_list >/dev/null
tools=$build/tests/legibility
if [ $words = no ]; then
  args+=(--words "$tree/tests/legibility/thai_words.txt" --captions "$tools/caption_list")
fi
exec /usr/bin/python3 "$tree/tests/legibility/legibility.py" --render "$tools/render_words" \
  --work "$build/legibility-work" --per-word "${args[@]}"
