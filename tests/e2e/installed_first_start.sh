#!/usr/bin/env bash
# Installs kt into a temporary DESTDIR and starts the installed binary as a
# new user would: an empty home, an empty current folder, no working folder
# named. It must start on the installed test.txt (the first characters typed
# right count as valid), write score.sco into the user's data folder and
# leave the current folder empty. Before that, its command line: --help,
# --version and the exit status 2 of a wrong option or a missing display.
set -euo pipefail
build=$1
source "$(dirname "$0")/x_session.sh"

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
kt=$root/usr/bin/kt
[[ -x "$kt" ]] || fail "no installed binary at $kt"
[[ -f "$root/usr/share/kt/material/test.txt" ]] || fail "no installed test.txt"

# The command line answers without a display.
status=0; out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$kt" --frobnicate 2>&1) || status=$?
[[ $status -eq 2 && "$out" == *"Unknown option 'frobnicate'"* ]] || fail "an unknown option gave $status: $out"
status=0; out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$kt" 2>&1) || status=$?
[[ $status -eq 2 && "$out" == *"needs a display"* ]] || fail "no display gave $status: $out"
[[ "$(env -u DISPLAY "$kt" --help)" == "Usage: kt [options]"* ]] || fail "--help shows no usage"
[[ "$(env -u DISPLAY "$kt" --version)" == "kt "[0-9]* ]] || fail "--version shows no version"

export HOME=$scratch/home
mkdir -p "$HOME" "$scratch/cwd"
unset KT_WORK_DIR XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
data=$HOME/.local/share/kt
start_x_session
cd "$scratch/cwd"
start_kt "$scratch/kt.log" "$kt"

# With an input method's table installed on this machine the first start
# offers to import it; "以后再说" (Esc) keeps the samples and is remembered.
offered=
if installed_wubi_table >/dev/null; then
  offer=$(wait_for_window "kt")
  xdotool windowfocus --sync "$offer"
  xdotool key --clearmodifiers Escape
  offered=yes
fi
main=$(accept_start_up_dialog)
if [[ -n "$offered" ]]; then
  grep -q '^later [0-9]*$' "$data/.kt-import-offer" || fail "the answer to the offer was not kept: $(cat "$data/.kt-import-offer" 2>&1)"
  cmp -s "$data/Qmz.uuu" "$root/usr/share/kt/material/Qmz.uuu" || fail "later replaced the sample tables"
fi
cmp -s "$data/test.txt" "$root/usr/share/kt/material/test.txt" || fail "test.txt was not copied into $data"
xdotool windowfocus --sync "$main"
# The window settles (its first paint, the coach's keying) before the keys come.
sleep 1
# test.txt begins with these two characters.
xdotool type --delay 80 "桃花"
sleep 0.5
stop_run
for _ in $(seq 50); do [[ -s "$data/score.sco" ]] && break; sleep 0.1; done
[[ -s "$data/score.sco" ]] || fail "no score.sco in $data"
score=$(iconv -f GBK -t UTF-8 "$data/score.sco")
grep -q '^#有效字数 2.0$' <<<"$score" || fail "the two characters of test.txt were not counted as right: $score"
grep -q '^#错误字数 0.0$' <<<"$score" || fail "errors against test.txt: $score"
quit_from_menu "$main"

leftover=$(ls -A "$scratch/cwd")
[[ -z "$leftover" ]] || fail "kt wrote into the current folder: $leftover"
echo "e2e: the installed kt started on the installed test.txt, wrote $data/score.sco and nothing into the current folder"
