#!/usr/bin/env bash
# Starts the built kt under Xvfb in a fresh working folder with the shipped
# material, accepts the parameter dialog with Enter, types into the article
# view, checks that wrong characters are marked red, stops the run through
# its question and report, reads score.sco, and quits from the menu.
set -euo pipefail
kt=$1
material=$2

work=$(mktemp -d)
xvfb_pid=
kt_pid=
cleanup() {
  [[ -n "$kt_pid" ]] && kill "$kt_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "e2e: $*" >&2; exit 1; }

# A free display number of our own.
for n in $(seq 90 140); do
  [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

cp "$material"/* "$work"/
cd "$work"
unset QT_QPA_PLATFORM
"$kt" --work-dir "$work" >"$work/kt.log" 2>&1 &
kt_pid=$!

wait_for_window() {
  local name=$1 id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$kt_pid" 2>/dev/null || fail "kt ended while waiting for '$name': $(cat "$work/kt.log")"
    sleep 0.2
  done
  fail "no window named '$name'"
}

dialog=$(wait_for_window "Orvel打字练习-选择参数")
# The start-up dialog carries the application icon, not a generic one.
xprop -id "$dialog" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "the start-up dialog has no 16-px icon"
xdotool windowfocus --sync "$dialog"
xdotool key --clearmodifiers Return

main=$(wait_for_window "Orvel打字练习-无标题 - kt")
xdotool windowfocus --sync "$main"
sleep 0.5
# The manuscript begins with Chinese text: letters typed there are wrong.
xdotool type --delay 50 "abc"
sleep 0.5

shot=$(xwd -root -silent | /usr/bin/convert xwd:- -crop 1280x300+0+0 -format %c histogram:info:- 2>/dev/null)
grep -qi '#FF0000' <<<"$shot" || fail "no red mark after typing wrong characters"

# Esc asks whether to stop; Enter answers Yes; the report follows; the
# score file holds the run.
xdotool key --clearmodifiers Escape
question=$(wait_for_window "停止")
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Return
report=$(wait_for_window "成绩报告")
xdotool windowfocus --sync "$report"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do [[ -s score.sco ]] && break; sleep 0.1; done
[[ -s score.sco ]] || fail "no score.sco after the stop"
iconv -f GBK -t UTF-8 score.sco | grep -q '^#输入总字数 3.0$' || fail "score.sco does not count the three typed characters"
xdotool windowfocus --sync "$main"

xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key --clearmodifiers x
for _ in $(seq 50); do kill -0 "$kt_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kt_pid" 2>/dev/null && fail "kt did not quit from the menu"
wait "$kt_pid" && status=0 || status=$?
kt_pid=
[[ $status -eq 0 ]] || fail "kt exited with $status: $(cat "$work/kt.log")"
echo "e2e: dialog, main window, red marks, stop, report, score.sco and quit all seen"
