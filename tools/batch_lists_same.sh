#!/bin/bash
# Runs the batch of two builds on the same staff lists and compares the sheets, the
# reports and the exit codes byte for byte: a 1M-row Thai list and a 1M-row mixed
# list (bench_batch_rows --write-sheet) and 400,000 odd rows (tools/odd_staff_list.py),
# editions A, B and C, at --jobs 1, 2, 3, 4, 8 and the default, into --out and into a
# redirected standard output. For changes to the batch that must not change its output.
#
#   tools/batch_lists_same.sh REFERENCE_BUILD NEW_BUILD [WORK_DIR]
#
# NEW_BUILD needs bench/bench_batch_rows (the tests and benchmarks on). Exits 0 when
# every run gave the same and prints how many were compared.
set -u
ref=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
tools=$(cd "$(dirname "$0")" && pwd)
work=${3:-$(mktemp -d)}
mkdir -p "$work"
header=name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b

"$new/bench/bench_batch_rows" --write-sheet="$work/thai.csv" --rows=1000000 >/dev/null || exit 2
"$new/bench/bench_batch_rows" --write-sheet="$work/mixed.csv" --rows=1000000 --names=mixed >/dev/null || exit 2
# A grade and a pay on its ladder on each line: the whole pays of the Thai list that
# the reference takes.
awk -F, 'NR > 1 && $2 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ { print $2, $3 }' "$work/thai.csv" | sort -u >"$work/candidates"
{ echo "$header"; awk '{ print "a," $1 "," $2 "," ($1 > 5 ? "100" : "") ",1,,,,0,0" }' "$work/candidates"; } >"$work/probe.csv"
"$ref/apps/paycalc_a" --batch "$work/probe.csv" --out "$work/probe.out" --jobs 1 2>"$work/probe.err"
sed -n 's/^line \([0-9]*\):.*/\1/p' "$work/probe.err" >"$work/refused"
awk 'NR == FNR { refused[$1] = 1; next } !((FNR + 1) in refused)' "$work/refused" "$work/candidates" >"$work/pairs"
python3 "$tools/odd_staff_list.py" "$work/odd1.csv" 200000 1 "$work/pairs" &&
  python3 "$tools/odd_staff_list.py" "$work/odd2.csv" 100000 2 "$work/pairs" &&
  python3 "$tools/odd_staff_list.py" "$work/odd3.csv" 100000 3 "$work/pairs" || exit 2

runs=0
differ=0
one() {  # one EDITION LIST JOBS out|stdout
  local edition=$1 list=$2 jobs=$3 mode=$4 side program
  local -a jobs_option=()
  [ "$jobs" != default ] && jobs_option=(--jobs "$jobs")
  for side in ref new; do
    [ $side = ref ] && program=$ref/apps/paycalc_$edition || program=$new/apps/paycalc_$edition
    if [ "$mode" = out ]; then
      "$program" --batch "$work/$list" --out "$work/$side.csv" "${jobs_option[@]}" 2>"$work/$side.err" </dev/null
    else
      "$program" --batch "$work/$list" "${jobs_option[@]}" >"$work/$side.csv" 2>"$work/$side.err" </dev/null
    fi
    echo $? >"$work/$side.status"
  done
  runs=$((runs + 1))
  for part in csv err status; do
    if ! cmp -s "$work/ref.$part" "$work/new.$part"; then
      echo "differ: edition $edition, $list, --jobs $jobs, $mode: $part"
      differ=$((differ + 1))
    fi
  done
}
for edition in a c; do
  for jobs in 1 4 default; do one $edition thai.csv $jobs out; done
  one $edition thai.csv default stdout
done
for jobs in 1 2 8 default; do one a mixed.csv $jobs out; done
for edition in a b c; do
  for jobs in 1 2 8 default; do one $edition odd1.csv $jobs out; done
  one $edition odd1.csv 3 stdout
done
for list in odd2.csv odd3.csv; do
  one a $list 1 out
  one c $list default stdout
done
echo "$runs runs compared, $differ outputs differ"
[ $differ -eq 0 ]
