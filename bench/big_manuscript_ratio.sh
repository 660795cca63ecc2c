#!/usr/bin/env bash
# From the OK of kt's start-up dialog to the main window's first paint with a
# 64 MiB manuscript against a 1 KiB one, in one X session: ok_watch (an X
# event watcher) starts kt, presses Return in the start-up dialog a while
# after its map, and times the main window's map and first paint (the first
# damage to the screen inside it); it reads kt's resident memory at that paint
# and LATER_MS after it. The dialog reads its manuscript while it is shown, so
# the time depends on how long it was shown: each start is timed with Return
# pressed as soon as the dialog has settled (800 ms after its map) and after
# it has been shown for 1 s, as a user who reads it. The two manuscripts are
# GBK text with line breaks made up here; kt starts with each in turn, after
# a warm-up start of each. Prints, for each time shown, the medians, the
# ratio of the paint times (the goal: at most 1.2), and the resident memory
# the larger manuscript adds per manuscript byte (at most 3).
#
#   bench/big_manuscript_ratio.sh [KT_BINARY]     (default: a Release build in build/release)
#   STARTS: starts with each manuscript measured (default 9)
#   LATER_MS: when the second memory reading is taken (default 3000)
#   SHOWN_MS: the times the dialog is shown before Return (default "800 1000")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${STARTS:-9}
later_ms=${LATER_MS:-3000}
shown=(${SHOWN_MS:-800 1000})

source "$root/bench/x_session.sh"
need_packages libx11-dev libxtst-dev libxdamage-dev libxfixes-dev xvfb

(($#)) || "$root/scripts/build" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_TESTS=OFF >/dev/null
kt=$(realpath "${1:-$root/build/release/bin/kt}")
out=$root/build/big_manuscript
mkdir -p "$out" && cc -O2 -o "$out/ok_watch" "$root/bench/ok_watch.c" -lX11 -lXtst -lXdamage -lXfixes

start_x_session 300

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Whole lines of made-up Chinese text with ASCII words, spaces and commas,
# in GBK, as many as fit in the given bytes: the manuscript test.txt of a
# working folder of its own, which the start-up dialog offers first.
line=$(printf '%s' '打字练习的文稿，一行一行地排下去, with some ASCII words 和数字 12345。' | iconv -f UTF-8 -t GBK)
small_bytes=1024
large_bytes=$((64 * 1024 * 1024))
folder() {
  local bytes=$1 dir=$work/kt$1
  mkdir -p "$dir"
  local lines=$((bytes / ($(printf '%s' "$line" | wc -c) + 1)))
  { yes "$line" || true; } | head -n "$lines" >"$dir/test.txt"
  # As a user who said 不再提示 to the first start's offer to import an
  # installed table: the start-up dialog is the first window.
  echo never >"$dir/.kt-import-offer"
}
folder $small_bytes
folder $large_bytes
manuscript_bytes=$(stat -c %s "$work/kt$large_bytes/test.txt")

kt_start() {
  "$out/ok_watch" -l "$later_ms" -s "$2" 'Orvel打字练习-选择参数' ' - kt' "$kt" --work-dir "$work/kt$1"
}
kt_start $small_bytes "${shown[0]}" >/dev/null
kt_start $large_bytes "${shown[0]}" >/dev/null

for s in "${shown[@]}"; do
  : >"$work/small$s.txt"
  : >"$work/large$s.txt"
done
for ((i = 0; i < starts; ++i)); do
  for s in "${shown[@]}"; do
    kt_start $small_bytes "$s" >>"$work/small$s.txt"
    kt_start $large_bytes "$s" >>"$work/large$s.txt"
  done
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { cut -d' ' -f"$1" "$work/$2.txt" | median; }
for s in "${shown[@]}"; do
  awk -v n="$starts" -v shown="$s" -v sm="$(field 1 small$s)" -v lm="$(field 1 large$s)" -v sp="$(field 2 small$s)" \
    -v lp="$(field 2 large$s)" -v sr="$(field 3 small$s)" -v lr="$(field 3 large$s)" -v sl="$(field 4 small$s)" \
    -v ll="$(field 4 large$s)" -v b="$manuscript_bytes" -v later="$later_ms" 'BEGIN {
    printf "OK %d ms after the dialog showed:\n", shown
    printf "  OK to main window mapped (median of %d): 1 KiB %.1f ms, 64 MiB %.1f ms\n", n, sm, lm
    printf "  OK to main window painted (median of %d): 1 KiB %.1f ms, 64 MiB %.1f ms, ratio %.2f\n", n, sp, lp, lp / sp
    printf "  resident memory at the paint: 1 KiB %.1f MiB, 64 MiB %.1f MiB, %.2f bytes per manuscript byte\n",
      sr / 1024, lr / 1024, (lr - sr) * 1024 / b
    printf "  resident memory %d ms later: 1 KiB %.1f MiB, 64 MiB %.1f MiB, %.2f bytes per manuscript byte\n",
      later, sl / 1024, ll / 1024, (ll - sl) * 1024 / b }'
done
