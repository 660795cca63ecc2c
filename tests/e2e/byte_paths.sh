#!/usr/bin/env bash
# Paths that are not UTF-8, from the command line and the environment, are
# used as the bytes they are: the table import reads and writes them, the
# practice's working folder is the one named, filled with the material, and
# no folder of another name (U+FFFD for the byte) appears beside it. The
# import also takes a table by the file name the dialog lists, and a
# mistyped or missing option ends it with status 2 and nothing written.
set -euo pipefail
kt=$1
source "$(dirname "$0")/x_session.sh"
export LANG=C.UTF-8
unset LC_ALL XMODIFIERS QT_IM_MODULE GTK_IM_MODULE
cd "$scratch"
rime() {
  printf -- '---\nname: made_up\n...\n'
  printf '%s\t%s\t1\n' 工 a 了 b 以 c 在 d 有 e 地 f 一 g 上 h 不 i 是 j 中 k 国 l 同 m 民 n 为 o 这 p \
    我 q 的 r 要 s 和 t 产 u 发 v 人 w 经 x 主 y 工作 aawt 中国 kglg 我们 trwu 经济 xxiy
}
source=$'caf\xe9.dict.yaml' into=$'tables\xe9'
rime >"$source"
mkdir "$into"
"$kt" --import-table "$source" --into "$into" </dev/null >import.out 2>&1 || fail "import from $source: $(cat import.out)"
[[ -s "$into/1jm.uuu" && -s "$into/Qmz.uuu" ]] || fail "no tables in $into"

# By the name the dialog lists, from the user's Rime folder.
mkdir -p data/fcitx5/rime listed
rime >data/fcitx5/rime/listed_here.dict.yaml
(cd / && XDG_DATA_HOME=$scratch/data "$kt" --import-table listed_here.dict.yaml --into "$scratch/listed" </dev/null) \
  >listed.out 2>&1 || fail "import by the listed name: $(cat listed.out)"
[[ -s listed/1jm.uuu ]] || fail "no tables from the listed name"

for line in "--intoo $scratch/other" "--into" "$scratch/other"; do
  # shellcheck disable=SC2086
  if "$kt" --import-table "$source" $line </dev/null >bad.out 2>&1; then rc=0; else rc=$?; fi
  ((rc == 2)) || fail "'--import-table $source $line' ended with $rc, not 2: $(cat bad.out)"
  [[ ! -e 1jm.uuu && ! -e other ]] || fail "'--import-table $source $line' wrote tables"
done

start_x_session
# No installed table to offer, and a home of the test's own.
export XDG_DATA_DIRS=$scratch/none HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data
for how in option environment; do
  work=$scratch/$'caf\xe9'-$how
  if [[ $how == option ]]; then
    start_kt "$scratch/kt.log" "$kt" --work-dir "$work"
  else
    KT_WORK_DIR=$work start_kt "$scratch/kt.log" "$kt"
  fi
  dialog=$(wait_for_window "Orvel打字练习-选择参数")
  [[ -s "$work/test.txt" && -s "$work/1jm.uuu" ]] || fail "the material is not in the folder named by the $how"
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Escape
  for _ in $(seq 100); do kill -0 "$kt_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$kt_pid" || fail "kt ended with $? after Escape: $(cat "$scratch/kt.log")"
  kt_pid=
done
others=$(find "$scratch" -maxdepth 1 -name 'caf*' ! -name "$source" ! -name $'caf\xe9-*')
[[ -z "$others" ]] || fail "folders of another name were made: $others"
echo "e2e: paths of any bytes used as given, the listed name imported, bad import lines refused"
