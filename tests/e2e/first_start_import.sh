#!/usr/bin/env bash
# A new user's first start with an input method's table installed: before
# the main window kt offers to import it; 导入 (Enter) writes the six tables
# from it in place of the samples, keeps the course and the answer, shows
# the report, and the start goes on; the next start offers nothing.
# Skipped (exit 77) when no such table is installed.
set -euo pipefail
kt=$1
source "$(dirname "$0")/x_session.sh"
installed_wubi_table >/dev/null || { echo "e2e: no installed wubi table: skipped"; exit 77; }

export HOME=$scratch/home
mkdir -p "$HOME"
unset KT_WORK_DIR XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
data=$HOME/.local/share/kt
material=$(dirname "$kt")/../share/kt/material
start_x_session
start_kt "$scratch/kt.log" "$kt"

offer=$(wait_for_window "kt")
xdotool windowfocus --sync "$offer"
xdotool key --clearmodifiers Return  # 导入
report=
for _ in $(seq 300); do
  report=$(xdotool search --onlyvisible --name '^kt$' 2>/dev/null | grep -vx "$offer" | head -n 1 || true)
  [[ -n "$report" ]] && break
  kill -0 "$kt_pid" 2>/dev/null || fail "kt ended during the import: $(cat "$kt_log")"
  sleep 0.2
done
[[ -n "$report" ]] || fail "no report after the import"
xdotool windowfocus --sync "$report"
xdotool key --clearmodifiers Return
main=$(accept_start_up_dialog)

grep -qx imported "$data/.kt-import-offer" || fail "the import was not kept as the answer"
for t in 1jm 2jm Qmz 2zc 3zc 4zc; do
  [[ -s "$data/$t.uuu" ]] || fail "$t.uuu missing or empty after the import"
done
cmp -s "$data/Qmz.uuu" "$material/Qmz.uuu" && fail "Qmz.uuu is still the sample"
LC_ALL=C grep -qvP '^[!-~]   [\x80-\xff]+\r$' "$data/1jm.uuu" && fail "1jm.uuu line out of layout"
[[ -s "$data/history.sqlite" ]] || fail "no history with the course"
quit_from_menu "$main"

# The second start goes straight to the parameters.
start_kt "$scratch/kt2.log" "$kt"
main=$(accept_start_up_dialog)
quit_from_menu "$main"
echo "e2e: the first start imported $(grep -c . "$data/Qmz.uuu") full codes in place of the samples; the second offered nothing"
