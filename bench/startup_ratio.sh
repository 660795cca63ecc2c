#!/usr/bin/env bash
# kt's start against a bare dialog program, in one X session: the time from
# the process's start to its first window mapped on the screen, and its
# resident memory (VmRSS) at that moment, measured by startup_watch (an X
# event watcher: MapNotify of the first top-level window on the root window)
# for kt's start-up dialog and for bare_dialog (a QApplication showing one
# QDialog with a few controls), in turn, after a warm-up start of each. The
# bare dialog starts twice in each round: with English captions, and with
# Chinese ones, which load a CJK font as kt's dialog must. Prints the medians
# and kt's ratios to both: the ratio of the medians, and the median of each
# round's ratio.
#
#   bench/startup_ratio.sh [KT_BINARY]     (default: a Release build in build/release)
#   STARTS: starts of each program measured (default 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${STARTS:-15}

source "$root/bench/x_session.sh"
need_packages libx11-dev xvfb

kt=${1:-}
if [[ -z "$kt" ]]; then
  "$root/scripts/build" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_TESTS=OFF >/dev/null
  kt=$root/build/release/bin/kt
fi
kt=$(realpath "$kt")
out=$root/build/startup
mkdir -p "$out"
cc -O2 -o "$out/startup_watch" "$root/bench/startup_watch.c" -lX11
g++ -O2 -fPIC -o "$out/bare_dialog" "$root/bench/bare_dialog.cpp" $(pkg-config --cflags --libs Qt6Widgets)

start_x_session 250

# Both start as a user's program does who has used kt before: a home of
# their own, kt's working folder already filled by an earlier start.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# kt's user said 不再提示 to the first start's offer to import an installed
# table, so that the start-up dialog is the first window.
mkdir -p "$work/kt"
echo never >"$work/kt/.kt-import-offer"
kt_start() { "$out/startup_watch" "$kt" --work-dir "$work/kt"; }
bare_start() { "$out/startup_watch" "$out/bare_dialog" "$@"; }
kt_start >/dev/null
bare_start >/dev/null
bare_start --chinese >/dev/null

: >"$work/kt.txt"
: >"$work/bare.txt"
: >"$work/bare_zh.txt"
for ((i = 0; i < starts; ++i)); do
  kt_start >>"$work/kt.txt"
  bare_start >>"$work/bare.txt"
  bare_start --chinese >>"$work/bare_zh.txt"
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
kt_ms=$(cut -d' ' -f1 "$work/kt.txt" | median)
kt_kib=$(cut -d' ' -f2 "$work/kt.txt" | median)
report() {
  local ms kib
  ms=$(cut -d' ' -f1 "$2" | median)
  kib=$(cut -d' ' -f2 "$2" | median)
  # Each round's kt start over the bare start beside it: a change in the
  # machine's speed during the run meets both of a pair alike.
  paired=$(paste -d' ' <(cut -d' ' -f1 "$work/kt.txt") <(cut -d' ' -f1 "$2") | awk '{print $1 / $2}' | median)
  awk -v n="$starts" -v what="$1" -v km="$kt_ms" -v bm="$ms" -v kk="$kt_kib" -v bk="$kib" -v pr="$paired" 'BEGIN {
    printf "against the bare dialog, %s (medians of %d starts):\n", what, n
    printf "  start to first window: kt %.1f ms, bare %.1f ms, ratio %.2f (median of the rounds\047 ratios %.2f)\n", km, bm, km / bm, pr
    printf "  resident memory then:  kt %.1f MiB, bare %.1f MiB, ratio %.2f\n", kk / 1024, bk / 1024, kk / bk }'
}
report "English captions" "$work/bare.txt"
report "Chinese captions" "$work/bare_zh.txt"
