#!/usr/bin/env bash
# The real program's command-line import, on the tables the input-method
# packages installed on this machine: six tables in the target folder, the
# report on stdout, and the tables left alone when the question is answered
# no. Skipped (exit 77) when no such table is installed.
set -euo pipefail
kt=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "e2e: $*" >&2; exit 1; }

sources=()
for f in /usr/share/libime/wbx.main.dict /usr/share/ibus-table/tables/wubi-jidian86.db /usr/share/rime-data/wubi86.dict.yaml; do
  [[ -f "$f" ]] && sources+=("$f")
done
if ((${#sources[@]} == 0)); then
  echo "e2e: no installed input-method table (libime-data, ibus-table-wubi, rime-data-wubi): skipped"
  exit 77
fi

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM  # the import needs no window system
for source in "${sources[@]}"; do
  into="$work/$(basename "$source")"
  mkdir "$into"
  "$kt" --import-table "$source" --into "$into" </dev/null >"$into.out" 2>"$into.err" || fail "$source: $(cat "$into.err")"
  for t in 1jm 2jm Qmz 2zc 3zc 4zc; do
    [[ -s "$into/$t.uuu" ]] || fail "$source: $t.uuu missing or empty"
    grep -q "^$t.uuu" "$into.out" || fail "$source: no report line for $t.uuu"
  done
  # Every line in the layouts the drill reads: CR LF ends, a code of
  # printable ASCII, then the text.
  LC_ALL=C grep -qvP '^[!-~]{1,4} *[\x80-\xff]+\r$' "$into/Qmz.uuu" && fail "$source: Qmz.uuu line out of layout"
  LC_ALL=C grep -qvP '^[!-~]   [\x80-\xff]+\r$' "$into/1jm.uuu" && fail "$source: 1jm.uuu line out of layout"
  before=$(md5sum "$into"/*.uuu)
  if echo n | "$kt" --import-table "$source" --into "$into" >/dev/null 2>&1; then fail "$source: replaced without a yes"; fi
  [[ "$(md5sum "$into"/*.uuu)" == "$before" ]] || fail "$source: tables changed after no"
  echo "e2e: $source: $(grep -c . "$into/Qmz.uuu") full codes"
done
echo "e2e: import_table passed"
