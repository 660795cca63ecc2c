#!/usr/bin/env bash
# The shipped PNG icons are the SVG drawn at their sizes: a changed SVG
# needs the PNGs drawn anew (rsvg-convert -w N -h N kt.svg -o NxN/kt.png).
set -euo pipefail
icons=$1
toolbar_icon=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in "$@"; do
  rsvg-convert -w "$size" -h "$size" "$icons/kt.svg" -o "$scratch/$size.png"
  diff=$(compare -metric AE -fuzz 2% "$scratch/$size.png" "$icons/hicolor/${size}x${size}/kt.png" null: 2>&1 || true)
  [[ "$diff" == 0 ]] || { echo "icons: ${size}x${size}/kt.png differs from kt.svg in $diff pixels" >&2; exit 1; }
done
diff=$(compare -metric AE -fuzz 2% "$icons/hicolor/64x64/kt.png" "$toolbar_icon" null: 2>&1 || true)
[[ "$diff" == 0 ]] || { echo "icons: $toolbar_icon differs from the 64-px icon in $diff pixels" >&2; exit 1; }
echo "icons: $# sizes drawn from kt.svg"
