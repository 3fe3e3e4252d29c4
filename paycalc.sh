#!/usr/bin/env bash
# Set-up, build, run and test on a fresh Debian-like machine.
#
#   ./paycalc.sh run [a|b|c] [program options]   build and start an edition in a window
#   ./paycalc.sh test                            build and run every test through CTest
#                                                (plain with the browser tests, then
#                                                sanitizers, then fuzzers: every phase
#                                                runs, one summary line each at the end;
#                                                fails when any phase failed)
#   ./paycalc.sh web [build]                     build the web folder build-web/ and serve
#                                                it on http://127.0.0.1:8000/ (build: only build)
# PAYCALC_JOBS=N limits the parallel build and test jobs (default: every core).
set -euo pipefail
caller=$PWD  # the caller's relative paths are read from here
cd "$(dirname "$0")"

# What building and running the programs needs; `run` installs only these.
run_packages=(cmake make g++ pkg-config libsdl2-dev libx11-dev libcairo2-dev zlib1g-dev libdbus-1-dev
              libminizip-dev libexpat1-dev)
# Everything: the tests, the web build and its browser, the package checks.
packages=("${run_packages[@]}" clang lintian
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-apps dbus-daemon
          python3 python3-pil libraqm0 tesseract-ocr tesseract-ocr-tha xfonts-thai-etl
          fonts-tlwg-loma-ttf desktop-file-utils dpkg-dev
          emscripten node-acorn nodejs chromium
          cups-daemon cups-client cups clang-format poppler-utils
          libzip-dev libreoffice-calc-nogui)

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

jobs=${PAYCALC_JOBS:-$(nproc 2>/dev/null || echo 2)}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

# The packages the staff-list page's workbook modules use (zip and XML), as locked.
web_packages_setup() {
  if [ ! -d apps/web/node_modules ] || [ apps/web/package-lock.json -nt apps/web/node_modules ]; then
    (cd apps/web && npm ci --no-audit --no-fund) && touch apps/web/node_modules
  fi
}

# The web folder: the native tools make the font table, LOGO.PIC and the icons, emscripten
# compiles the three editions into build-web/ (objects in build-emscripten/).
web_build() {
  export NODE_PATH=/usr/share/nodejs  # where emscripten's optimiser finds Debian's acorn
  web_packages_setup || return 1
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build build -j "$jobs" --target font_glyphs logo_pic desktop_icons &&
    emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DPAYCALC_NATIVE_DIR="$PWD/build" \
      -DPAYCALC_SITE_DIR="$PWD/build-web" >/dev/null &&
    cmake --build build-emscripten -j "$jobs"
}

# The browser tests' driver (puppeteer-core, no browser download), as locked.
browser_test_setup() {
  if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    (cd tests/web && npm ci --no-audit --no-fund) && touch tests/web/node_modules
  fi
}

# The test phases: each builds what it tests and runs its tests through CTest, and
# leaves one line of how it ended; a phase that fails never keeps the next from
# running, and the summary at the end names every failing test.
summary=()
phases_failed=0

phase_failed() {  # phase_failed NAME WHAT
  summary+=("$1: $2")
  phases_failed=$((phases_failed + 1))
}

phase_ctest() {  # phase_ctest NAME SETUP_PROBLEMS BUILD_DIR [ctest options...]
  local name=$1 problems=$2 dir=$3; shift 3
  local log status failed count total
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  # ctest lists what failed after "The following tests FAILED:", "  N - name ..." a line.
  failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\).*$/\1/p')
  total=$(sed -n 's/^[0-9]*% tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$failed" ]; then
    count=$(wc -l <<<"$failed")
    phase_failed "$name" "${problems}$count of ${total:-?} tests failed: $(tr '\n' ' ' <<<"$failed")"
  elif [ "$status" -ne 0 ] || [ -z "$total" ]; then
    phase_failed "$name" "${problems}ctest ended with status $status and no list of failed tests"
  elif [ -n "$problems" ]; then
    phase_failed "$name" "${problems}the $total tests that ran passed"
  else
    summary+=("$name: passed ($total tests)")
  fi
}

phase() {  # phase NAME BUILD_DIR SETUP_COMMAND [ctest options...]
  local name=$1 dir=$2 setup=$3; shift 3
  echo "=== $name"
  if ! $setup; then
    [ -f "$dir/CTestTestfile.cmake" ] || { phase_failed "$name" "the build failed, no tests ran"; return; }
    phase_ctest "$name" "the build failed (tests of the last build that was made); " "$dir" "$@"
    return
  fi
  phase_ctest "$name" "" "$dir" "$@"
}

normal_setup() {
  local problems=0
  build build -DPAYCALC_WEB_SITE="$PWD/build-web" -DPAYCALC_TESTS=ON -DPAYCALC_BENCH=ON || problems=1
  web_build || { echo "paycalc.sh: the web build failed" >&2; problems=1; }
  browser_test_setup || { echo "paycalc.sh: the browser test's driver could not be installed" >&2; problems=1; }
  return "$problems"
}
sanitize_setup() { build build-sanitize -DPAYCALC_SANITIZE=ON -DPAYCALC_BENCH=OFF; }
fuzz_setup() {
  CC=clang CXX=clang++ build build-fuzz -DPAYCALC_FUZZ=ON -DPAYCALC_BENCH=OFF -DPAYCALC_SDL=OFF -DPAYCALC_TESTS=OFF
}

case "${1:-}" in
  web)
    shift
    install_missing "${packages[@]}"
    web_build
    [ "${1:-}" = build ] && exit 0
    # 8000, or the next free port when it is taken; the address is printed.
    exec node apps/web/serve.mjs build-web 8000 --next-free
    ;;
  run)
    shift
    edition=a
    case "${1:-}" in a|b|c) edition=$1; shift ;; esac
    # A window needs a display; say so before anything is installed or built.
    windowless=no
    for arg in "$@"; do
      case "$arg" in --headless|--batch|--help|-h|--version) windowless=yes ;; esac
    done
    if [ "$windowless" = no ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "paycalc.sh: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set);" \
           "--headless runs without one" >&2
      exit 2
    fi
    install_missing "${run_packages[@]}"
    # Only the program that is started, and quietly: the build's own words only
    # when it fails. Without the test libraries the tests and benchmarks are left
    # out of the configuration (`test` puts them back).
    log=$(mktemp)
    extra=()
    for p in libgtest-dev libbenchmark-dev; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
        extra=(-DPAYCALC_TESTS=OFF -DPAYCALC_BENCH=OFF)
    done
    if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" &&
           cmake --build build -j "$jobs" --target "paycalc_$edition"; } >"$log" 2>&1; then
      cat "$log" >&2
      rm -f "$log"
      echo "paycalc.sh: the build of paycalc_$edition failed" >&2
      exit 1
    fi
    rm -f "$log"
    # Started from the caller's folder, so that its relative paths mean what they
    # say; the program finds its picture beside itself.
    program="$PWD/build/apps/paycalc_$edition"
    cd "$caller"
    exec "$program" "$@"
    ;;
  test)
    install_missing "${packages[@]}"
    set +e
    phase "normal build (with the web page in the browser)" build normal_setup
    phase "sanitizer build" build-sanitize sanitize_setup
    phase "fuzzers" build-fuzz fuzz_setup -L fuzz
    echo "=== summary"
    printf '%s\n' "${summary[@]}"
    [ "$phases_failed" -eq 0 ]
    exit
    ;;
  *)
    echo "usage: $0 run [a|b|c] [options] | $0 test | $0 web [build]" >&2
    exit 2
    ;;
esac
