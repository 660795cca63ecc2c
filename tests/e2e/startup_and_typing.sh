#!/usr/bin/env bash
# Starts the built kt under Xvfb in a fresh working folder with the shipped
# material, accepts the parameter dialog with Enter, types into the article
# view, checks that wrong characters are marked red, stops the run through
# its question and report, reads score.sco, opens the record window, and
# quits from the menu.
set -euo pipefail
kt=$1
material=$2
source "$(dirname "$0")/x_session.sh"

work=$scratch
start_x_session
cp "$material"/* "$work"/
# The offer to import an installed table is another test's.
echo never >"$work/.kt-import-offer"
cd "$work"
start_kt "$work/kt.log" "$kt" --work-dir "$work"

dialog=$(wait_for_window "Orvel打字练习-选择参数")
# The start-up dialog carries the application icon, not a generic one.
# The icon is given as soon as the dialog is on the screen.
for _ in $(seq 20); do
  icons=$(xprop -id "$dialog" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
  [[ -n "$icons" ]] && break
  sleep 0.1
done
for size in 16 48 128; do
  grep -qF "Icon ($size x $size)" <<<"$icons" || fail "the start-up dialog has no $size-px icon: $icons"
done
main=$(accept_start_up_dialog)
xdotool windowfocus --sync "$main"
sleep 0.5
# The manuscript begins with Chinese text: letters typed there are wrong.
xdotool type --delay 50 "abc"
sleep 0.5

shot=$(xwd -root -silent | /usr/bin/convert xwd:- -crop 1280x300+0+0 -format %c histogram:info:- 2>/dev/null)
grep -qi '#FF0000' <<<"$shot" || fail "no red mark after typing wrong characters"

stop_run
for _ in $(seq 50); do [[ -s score.sco ]] && break; sleep 0.1; done
[[ -s score.sco ]] || fail "no score.sco after the stop"
iconv -f GBK -t UTF-8 score.sco | grep -q '^#输入总字数 3.0$' || fail "score.sco does not count the three typed characters"

# 查看 > 练习记录 opens the record window, a module loaded at its first
# opening, with the run just finished and its charts.
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+v
sleep 0.3
xdotool key --clearmodifiers r
records=$(wait_for_window "练习记录")
sleep 0.5
xdotool windowfocus --sync "$records"
xdotool key --clearmodifiers Escape
for _ in $(seq 30); do xdotool search --onlyvisible --name "^练习记录$" >/dev/null 2>&1 || break; sleep 0.1; done
grep -q "kt-record" "$work/kt.log" && fail "the record window's module did not load: $(cat "$work/kt.log")"

quit_from_menu "$main"
echo "e2e: dialog, main window, red marks, stop, report, score.sco, record window and quit all seen"
