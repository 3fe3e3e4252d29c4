#!/bin/bash
# Runs the same headless key scripts, batch lists and failing command lines with the
# programs of two builds and compares everything they leave behind byte for byte:
# screenshots, recorded tones, printer streams and snapshots, pages, batch sheets,
# what they say on standard output and error, and their exit codes. For changes
# that must not change what the programs do.
#
#   tools/same_outputs.sh REFERENCE_BUILD NEW_BUILD [WORK_DIR]
#
# Exits 0 when every file is the same and prints how many were compared.
set -u
ref=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
work=${3:-$(mktemp -d)}
rm -rf "$work"
mkdir -p "$work"

at=(--at @moment)
sheet='{Space}{Enter}kdyow{Enter}{Enter}11{Enter}43050{Enter}5600{Enter}2{Enter}1{Enter}2{Enter}1{Enter}10000{Enter}50000{Enter}{Enter}'

# The key scripts and lists every case can use, written into its folder.
prepare() {
  local dir=$1
  cp "$ref/apps/LOGO.PIC" "$dir/LOGO.PIC"
  mkdir -p "$dir/pg"
  printf '%s' '{Space}{Right}{snap menu}{Right}{snap menu2}{Esc}{snap question}{Enter}' >"$dir/menu.keys"
  printf '%s' "$sheet{snap sheet}{Ctrl-P}{wait 20000}{snap printed}{Enter}{Esc}{Enter}" >"$dir/print.keys"
  printf '%s' "$sheet{snap sheet}{Enter}{Esc}{Enter}" >"$dir/sheet.keys"
  printf '%s' '{Space}{F1}{snap help}{Esc}{snap back}{Esc}{Enter}' >"$dir/help.keys"
  printf '%s' '{Space}{Enter}kdyow{Enter}{snap confirm}{Enter}12{Enter}{snap wrong}{wait 30000}{snap after}0{Enter}{Esc}{Enter}' >"$dir/wrong.keys"
  printf '%s' '{Space}{Enter}`abc{Backspace}`dd{Enter}{snap name}{Esc}{Esc}{Enter}' >"$dir/name.keys"
  printf '%s' '{Space}{Enter}kdyow{Enter}{Enter}11{Enter}{snap ladder}{Down}{Down}{snap ladder2}{Esc}{Esc}{Enter}' >"$dir/ladder.keys"
  printf '%s' '{Space}{burst}{Right}{Right}{end}{snap burst}{close}' >"$dir/close.keys"
  printf '%s' $'{Space}\n12{Entr}' >"$dir/bad.keys"
  printf '%s' '{Space}{{x}}{wait 5}{Esc}' >"$dir/braces.keys"
  printf '%s' "$sheet{Ctrl-P}" >"$dir/ends_in_print.keys"
  printf '%s' '{wait 90000}{snap after_tune}{Esc}{Enter}' >"$dir/tune.keys"
  printf '%s' '{Space}{Enter}kd{Enter}{Enter}{KP1}{KP1}{Enter}{KP4}{KP3}{KP0}{KP5}{KP0}{Enter}{snap keypad}{Tab}{F2}{Up}{Down}{snap odd}{Esc}{Esc}{Enter}' >"$dir/keypad.keys"
  printf '%s' "$sheet{Ctrl-P}{snap printed}{Right}{snap second}2{snap last}{Enter}{snap last_sheet}{Ctrl-P}{snap printed_again}{Esc}{Enter}" >"$dir/reprint.keys"
  {
    echo 'name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b'
    echo 'สมชาย ใจดี,11,43050,5600,2,1,2,1,10000,50000'
    echo 'สมหญิง,3,9999,0,1,0,0,0,0,0'
    echo 'ก,1,,0,1,0,0,0,0,0'
    echo 'มานี มีนา,7,20000,1000,1,0,1,0,5000,0'
    echo 'x,12,1,1,1,1,1,1,1,1'
  } >"$dir/staff.csv"
  printf 'not a workbook' >"$dir/bad.xlsx"
  printf 'PK\003\004 cut short' >"$dir/bad.ods"
  iconv -f UTF-8 -t CP874 "$dir/staff.csv" >"$dir/staff874.csv"
  printf 'printer = nowhere:x\nscale = 9\nmono = perhaps\nfoo = 1\nresponsive\n' >"$dir/bad.conf"
}

cases=()
add() { cases+=("$*"); }
for e in a b c; do
  add "$e menu --headless ${at[*]} --keys menu.keys --screenshot s.png --record rec"
  add "$e print --headless ${at[*]} --keys print.keys --screenshot s.png --record rec"
  add "$e print_resp --headless --responsive ${at[*]} --keys print.keys --record rec"
  add "$e print_file --headless ${at[*]} --keys print.keys --printer file:out.prn --record rec"
  add "$e print_pages --headless ${at[*]} --keys print.keys --pages pg --record rec"
  add "$e print_pdfdir --headless ${at[*]} --keys print.keys --printer pdf:pg --record rec"
  add "$e sheet --headless ${at[*]} --keys sheet.keys --screenshot s.png --record rec"
  add "$e mono --headless --mono ${at[*]} --keys print.keys --screenshot s.png --record rec"
  add "$e help --headless ${at[*]} --keys help.keys --record rec"
  add "$e mono_help --headless --mono ${at[*]} --keys help.keys --record rec"
  add "$e wrong --headless ${at[*]} --keys wrong.keys --record rec"
  add "$e name --headless ${at[*]} --keys name.keys --record rec"
  add "$e ladder --headless ${at[*]} --keys ladder.keys --record rec"
  add "$e close --headless ${at[*]} --keys close.keys --screenshot s.png --record rec"
  add "$e braces --headless ${at[*]} --keys braces.keys --screenshot s.png"
  add "$e used_up --headless ${at[*]} --keys ends_in_print.keys --screenshot s.png --record rec"
  add "$e tune --headless ${at[*]} --keys tune.keys --record rec"
  add "$e keypad --headless ${at[*]} --keys keypad.keys --record rec"
  add "$e reprint --headless ${at[*]} --keys reprint.keys --printer pdf:pg --record rec"
  add "$e bad_keys --headless ${at[*]} --keys bad.keys"
  add "$e full_disk --headless ${at[*]} --keys print.keys --printer file:/dev/full"
  add "$e no_device --headless ${at[*]} --keys print.keys --printer device:/nonexistent/lp0"
  add "$e no_pdf_dir --headless ${at[*]} --keys print.keys --printer pdf:nowhere"
  add "$e bad_printer --headless --printer file:"
  add "$e bad_printer2 --headless --printer fax:x"
  add "$e bad_shot --headless --screenshot s.jpg"
  add "$e missing_shot --headless ${at[*]} --keys menu.keys --screenshot /missing/s.png"
  add "$e missing_keys --headless --keys nothing.keys"
  add "$e bad_scale --scale 9"
  add "$e bad_at --headless --at 2001-13-01"
  add "$e bad_option --nonsense"
  add "$e help_text --help"
  add "$e settings --headless ${at[*]} --keys menu.keys @conf"
  add "$e batch --batch staff.csv"
  add "$e batch_out --batch staff.csv --out out.csv --bom --jobs 2"
  add "$e batch_874 --batch staff874.csv --out out.csv"
  add "$e batch_874e --batch staff874.csv --encoding cp874 --out out.csv"
  add "$e batch_xlsx --batch staff.csv --out out.xlsx"
  add "$e batch_ods --batch staff.csv --out out.ods"
  add "$e batch_pages --batch staff.csv --out out.csv --pages sheets.pdf"
  add "$e batch_threads --batch staff.csv --out out.csv --pages sheets.pdf --jobs 4"
  add "$e batch_print --batch staff.csv --out out.csv --pages printer --printer file:sheets.prn"
  add "$e batch_full --batch staff.csv --out /dev/full"
  add "$e batch_missing --batch missing.csv"
  add "$e batch_dir --batch /etc"
  add "$e batch_nowhere --batch staff.csv --out /missing/o.csv"
  add "$e batch_nowhere_xlsx --batch staff.csv --out /missing/o.xlsx"
  add "$e batch_nowhere_pages --batch staff.csv --pages /missing/s.pdf"
  add "$e batch_same --batch staff.csv --out staff.csv"
  add "$e batch_bad_pages --batch staff.csv --pages sheets.txt"
  add "$e template_csv --batch-template t.csv"
  add "$e template_xlsx --batch-template t.xlsx"
  add "$e template_ods --batch-template t.ods"
  add "$e template_nowhere --batch-template /missing/t.xlsx"
  add "$e bad_xlsx --batch bad.xlsx"
  add "$e bad_ods --batch bad.ods --out out.ods"
  add "$e bad_sheet @xlsx --sheet nothing"
  add "$e read_xlsx @xlsx"
  add "$e read_ods @ods"
done

run_all() {
  local build=$1 root=$2
  for c in "${cases[@]}"; do
    read -r -a words <<<"$c"
    local edition=${words[0]} name=${words[1]}
    local args=("${words[@]:2}")
    local dir="$root/$edition-$name"
    mkdir -p "$dir/home/.config/paycalc"
    prepare "$dir"
    local program="$build/apps/paycalc_$edition"
    # The moment of the clock is one argument with a space.
    local joined=("${args[@]/#@moment/2001-11-19 10:00:00}")
    (
      cd "$dir" || exit
      export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" LC_ALL=C.UTF-8
      unset XDG_DOCUMENTS_DIR
      case "${joined[0]:-}" in
      @conf)
        cp bad.conf home/.config/paycalc/paycalc.conf
        joined=("${joined[@]:1}")
        ;;
      @xlsx | @ods)
        kind=${joined[0]#@}
        "$ref/apps/paycalc_$edition" --batch-template "in.$kind" >/dev/null 2>&1
        joined=(--batch "in.$kind" --out out.csv "${joined[@]:1}")
        ;;
      esac
      if [[ ${joined[-1]:-} == @conf ]]; then
        cp bad.conf home/.config/paycalc/paycalc.conf
        unset 'joined[-1]'
      fi
      timeout 120 "$program" "${joined[@]}" >stdout 2>stderr </dev/null
      echo $? >exit_code
      # The program's own path and the case's folder differ between the builds.
      sed -i "s#$dir#DIR#g; s#$build#BUILD#g" stdout stderr
      # What was put in and is unchanged is no output.
      mkdir -p ../inputs && prepare ../inputs
      for input in ../inputs/*; do
        [[ -f $input ]] && cmp -s "$input" "${input#../inputs/}" && rm "${input#../inputs/}"
      done
      rm -rf ../inputs
      cmp -s bad.conf home/.config/paycalc/paycalc.conf 2>/dev/null && rm home/.config/paycalc/paycalc.conf
      rm -f bad.conf
    )
  done
}

run_all "$ref" "$work/ref"
run_all "$new" "$work/new"

differ=0
compared=0
while IFS= read -r -d '' file; do
  rel=${file#"$work/ref/"}
  compared=$((compared + 1))
  if [[ -d $file ]]; then continue; fi
  if ! cmp -s "$file" "$work/new/$rel"; then
    echo "differs: $rel"
    differ=$((differ + 1))
  fi
done < <(find "$work/ref" -type f -print0)
while IFS= read -r -d '' file; do
  rel=${file#"$work/new/"}
  [[ -e "$work/ref/$rel" ]] || {
    echo "only in the new build: $rel"
    differ=$((differ + 1))
  }
done < <(find "$work/new" -type f -print0)
echo "$compared files compared in ${#cases[@]} runs, $differ differ ($work)"
((differ == 0))
