#!/usr/bin/env bash
# Key-to-screen latency of kt's article view against the bare Qt floor, in
# one X session: Xvfb, the keylat probe (XTest key in, XDamage answer out),
# kt on a 1 KiB and a 16 MiB manuscript, and bareglyph, a bare widget that
# paints one glyph per key. Each of kt's windows is measured in rounds that
# take turns with the floor's (the window measured is raised first), so that
# a change in the machine's load between the two meets both alike. Prints
# each round's medians and, for each manuscript, the median of the rounds'
# ratios.
#
#   bench/keylat_ratio.sh [KT_BINARY]     (default: a Release build in build/release)
#   KEYLAT_DIR: the probe's sources (default: ../shared/tools/keylat beside the checkout)
#   KEYLAT_N: presses per program and manuscript (default 400)
#   KEYLAT_ROUNDS: rounds they are split into (default 4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe_src=${KEYLAT_DIR:-$root/../shared/tools/keylat}
n=${KEYLAT_N:-400}
rounds=${KEYLAT_ROUNDS:-4}
[[ -f "$probe_src/keylat.c" && -f "$probe_src/bareglyph.cpp" ]] || { echo "keylat sources not found in $probe_src (set KEYLAT_DIR)" >&2; exit 2; }

source "$root/bench/x_session.sh"
need_packages libx11-dev libxtst-dev libxdamage-dev libxfixes-dev xvfb xdotool

kt=${1:-}
if [[ -z "$kt" ]]; then
  "$root/scripts/setup"
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build/release" --parallel "$(nproc)" --target kt -- --no-print-directory >/dev/null
  kt=$root/build/release/bin/kt
fi
kt=$(realpath "$kt")
out=$root/build/keylat
mkdir -p "$out"
cc -O2 -o "$out/keylat" "$probe_src/keylat.c" -lX11 -lXtst -lXdamage -lXfixes
g++ -O2 -fPIC -o "$out/bareglyph" "$probe_src/bareglyph.cpp" $(pkg-config --cflags --libs Qt6Widgets)

start_x_session 150

# One round of presses into the window: keylat's one line "n misses min median ...".
measure() {
  local window=$1
  xdotool windowraise "$window"
  xdotool windowfocus --sync "$window"
  sleep 0.5
  "$out/keylat" "$window" -n "$((n / rounds))" -k a,BackSpace -g 30
}
# The median in microseconds of such a line.
median_of() { sed -n 's/.*median=\([0-9.]*\).*/\1/p' <<<"$1"; }

# A manuscript of about the given size from the shipped text, in GBK.
manuscript() {
  local bytes=$1 file=$2
  : >"$file"
  while (( $(stat -c %s "$file") < bytes )); do cat "$root/resources/material/test.txt" >>"$file"; done
  head -c "$bytes" "$file" >"$file.cut" && mv "$file.cut" "$file"
}

# Starts kt on a manuscript of the given size and measures it in rounds
# taking turns with the floor; prints one line per round and, last, the
# median of the rounds' ratios.
run_kt() {
  local size=$1 dir=$work/$1
  mkdir -p "$dir"
  manuscript "$size" "$dir/test.txt"
  # As a user who said 不再提示 to the first start's offer to import an
  # installed table: the start-up dialog is the first window.
  echo never >"$dir/.kt-import-offer"
  (cd "$dir" && exec "$kt" --work-dir "$dir" >/dev/null 2>&1) &
  local pid=$!
  pids+=($pid)
  local dialog main r floor_line kt_line ratios=()
  dialog=$(wait_window "^Orvel打字练习-选择参数$")
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Return
  main=$(wait_window " - kt$")
  sleep 1
  for ((r = 1; r <= rounds; ++r)); do
    floor_line=$(measure "$floor_window")
    kt_line=$(measure "$main")
    ratios+=("$(awk -v k="$(median_of "$kt_line")" -v f="$(median_of "$floor_line")" 'BEGIN {printf "%.3f", k / f}')")
    echo "  round $r: floor $(median_of "$floor_line") us, kt $(median_of "$kt_line") us, ratio ${ratios[-1]}" >&2
  done
  kill "$pid" 2>/dev/null || true
  printf '%s\n' "${ratios[@]}" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

"$out/bareglyph" >/dev/null 2>&1 &
pids+=($!)
floor_window=$(wait_window "^bareglyph$")
echo "kt, 1 KiB:" >&2
small=$(run_kt 1024)
echo "kt, 16 MiB:" >&2
large=$(run_kt $((16 * 1024 * 1024)))
awk -v r="$rounds" -v s="$small" -v l="$large" 'BEGIN {printf "median ratio to the floor (of %s rounds each): 1 KiB %.2f, 16 MiB %.2f\n", r, s, l}'
