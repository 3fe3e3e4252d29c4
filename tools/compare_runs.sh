#!/bin/sh
# Runs the same headless key scripts and staff lists with two builds' programs and
# compares everything they write, byte for byte: the screen at the end (--screenshot)
# and at every {snap}, the tone log and the printer stream (--record), the pdf
# printer's pages, the exit code with the program's messages, and the batch sheets
# (.csv, .xlsx, .ods, --pages PDF) for one thread and for four.
#
# Usage: tools/compare_runs.sh REFERENCE_APPS NEW_APPS [WORK_DIR]
#   REFERENCE_APPS, NEW_APPS: folders holding paycalc_a, paycalc_b, paycalc_c and LOGO.PIC
#   (build/apps of two builds). Prints the number of files compared; exits 1 when a
#   file differs or is missing on one side.
set -eu

if [ $# -lt 2 ]; then
  echo "usage: $0 REFERENCE_APPS NEW_APPS [WORK_DIR]" >&2
  exit 64
fi
reference=$(cd "$1" && pwd)
candidate=$(cd "$2" && pwd)
work=${3:-$(mktemp -d "${TMPDIR:-/tmp}/compare_runs.XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)
at="2001-11-19 10:00:00"

# The key scripts: name, then keys. {snap NAME} keeps a picture of the screen.
calculation='{Space}{snap menu}{Enter}{snap name}kdyow{snap typed}{Enter}{snap confirm}{Enter}{snap form}11{Enter}{snap ladder}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}50000{Enter}{snap done}{Enter}{snap sheet}'
scripts() {
  cat <<EOF
menu_exit	{Space}{snap menu}{Right}{snap right}{KP6}{snap kp6}{Left}{snap left}{Esc}{snap question}{Esc}{snap after}
menu_exit_yes	{Space}{Esc}{snap question}{Enter}
help	{Space}{F1}{snap help}{Down}{snap down}{PgDn}{Esc}{snap back}{Right}{Right}{F1}{snap again}{Enter}
full_tune	{wait 90000}{snap after_tune}{Esc}
tune_stopped	{wait 3000}{Space}{snap stopped}
print	${calculation}{Ctrl-P}{snap printed}{Right}{snap second}2{snap last}{Enter}{snap last_sheet}{Ctrl-P}{snap printed_again}
sheet_enter	${calculation}{Enter}{snap left_sheet}3{snap three}
wrong_entries	{Space}{Enter}ab{Backspace}c{Enter}{Enter}12{Enter}{snap grade12}{wait 25000}{snap waited}0{Enter}x{Enter}{snap letter}5{Enter}9999{Enter}{snap offladder}{wait 21000}6980{Enter}{Enter}7{Enter}{snap status}1{Enter}{Enter}9{Enter}{snap dependants}{wait 21000}0{Enter}1{Enter}0{Enter}0{Enter}{snap ready}{Enter}{snap sheet}{Enter}
name_cancel	{Space}{Enter}Q{snap thai_zero}{Enter}{snap cancelled}2{snap two}{Enter}{snap no_result}{Enter}
name_plain	{Space}{Enter}\`abc{Alt-A}{Alt-Z}\`kdy{snap mixed}{Backspace}{Backspace}{snap erased}{Enter}{snap confirm}{Esc}{snap esc}{Enter}{Enter}{snap form}{Esc}{snap form_esc}
last_without	{Space}{Right}{snap second}{Enter}{snap no_result}{Enter}{snap back}
keypad	{Space}{Enter}kd{Enter}{Enter}{KP1}{KP1}{Enter}{KP4}{KP3}{KP0}{KP5}{KP0}{Enter}{snap keypad_pay}{Tab}{F2}{Up}{Down}{snap odd_keys}
burst	{Space}{burst}{Enter}kdyow{Enter}{Enter}3{Enter}{end}{snap burst}
EOF
}

# One program run: edition letter, scenario name, key script, extra options.
run_one() {
  apps=$1 out=$2 letter=$3 name=$4 keys=$5
  shift 5
  dir="$out/$letter-$name"
  mkdir -p "$dir/rec" "$dir/pages"
  printf '%s' "$keys" > "$dir/keys.txt"
  set +e
  (cd "$dir" && "$apps/paycalc_$letter" --headless --at "$at" --keys keys.txt --screenshot screen.png \
    --record rec --printer pdf:pages "$@" > stdout.txt 2> stderr.txt)
  echo $? > "$dir/exit_code.txt"
  set -e
}

run_batch() {
  apps=$1 out=$2 letter=$3
  dir="$out/$letter-batch"
  mkdir -p "$dir"
  list="$dir/staff.csv"
  {
    echo 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b'
    i=1
    while [ $i -le 40 ]; do
      if [ $((i % 3)) -eq 0 ]; then
        echo "คนที่ $i,11,43050,5600,2,1,2,1,10000,50000"
      elif [ $((i % 3)) -eq 1 ]; then
        echo "Person $i,1,6980,,1,,,,0,0"
      else
        echo "Row $i,$((i % 11 + 1)),99999,0,3,0,9,0,0,0"
      fi
      i=$((i + 1))
    done
  } > "$list"
  for jobs in 1 4; do
    set +e
    (cd "$dir" && "$apps/paycalc_$letter" --batch staff.csv --out "out$jobs.csv" --pages "pages$jobs.pdf" \
      --jobs $jobs > "batch$jobs.stdout" 2> "batch$jobs.stderr")
    echo $? > "$dir/batch$jobs.exit"
    (cd "$dir" && "$apps/paycalc_$letter" --batch staff.csv --out "out$jobs.xlsx" --jobs $jobs > /dev/null 2>&1)
    (cd "$dir" && "$apps/paycalc_$letter" --batch staff.csv --out "out$jobs.ods" --jobs $jobs > /dev/null 2>&1)
    set -e
  done
  (cd "$dir" && "$apps/paycalc_$letter" --batch staff.csv --bom --out bom.csv > /dev/null 2>&1) || true
}

run_all() {
  apps=$1 out=$2
  rm -rf "$out"
  mkdir -p "$out"
  for letter in a b c; do
    scripts | while IFS='	' read -r name keys; do
      run_one "$apps" "$out" "$letter" "$name" "$keys"
    done
    run_one "$apps" "$out" "$letter" mono_print "$calculation{Ctrl-P}{snap printed}{F1}{snap help}" --mono
    run_one "$apps" "$out" "$letter" mono_menu '{Space}{snap menu}{Esc}{snap question}' --mono
    run_one "$apps" "$out" "$letter" responsive "$calculation{Ctrl-P}{snap printed}" --responsive
    run_one "$apps" "$out" "$letter" stream_file "$calculation{Ctrl-P}" --printer "file:../$letter-stream.prn"
    run_batch "$apps" "$out" "$letter"
  done
  # Messages name the pages by their full path: the two sides differ only in the folder.
  find "$out" -type f \( -name 'std*.txt' -o -name '*.stdout' -o -name '*.stderr' \) \
    -exec sed -i "s|$out|OUT|g" {} +
}

run_all "$reference" "$work/reference"
run_all "$candidate" "$work/candidate"

# The staff lists and key scripts are inputs, the same on both sides; the rest is output.
(cd "$work/reference" && find . -type f ! -name keys.txt ! -name staff.csv | sort) > "$work/reference.list"
(cd "$work/candidate" && find . -type f ! -name keys.txt ! -name staff.csv | sort) > "$work/candidate.list"
status=0
if ! cmp -s "$work/reference.list" "$work/candidate.list"; then
  echo "the two builds wrote different sets of files:" >&2
  diff "$work/reference.list" "$work/candidate.list" >&2 || true
  status=1
fi
compared=0
differing=0
while read -r file; do
  [ -f "$work/candidate/$file" ] || continue
  compared=$((compared + 1))
  if ! cmp -s "$work/reference/$file" "$work/candidate/$file"; then
    echo "differs: $file" >&2
    differing=$((differing + 1))
    status=1
  fi
done < "$work/reference.list"
echo "$compared files compared, $differing differ ($work)"
exit $status
