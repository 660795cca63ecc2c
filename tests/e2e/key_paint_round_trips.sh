#!/usr/bin/env bash
# A key's cells go to the X server before kt asks the server anything: a
# request that waits for the server's answer (GetInputFocus, the one Qt uses
# to wait for the server, or any other core request with a reply) between
# the key and its cells is a round trip the typist waits for at every key. Qt's backing store makes one before it
# paints over cells it sent and has not waited for since; kt does that wait
# while idle after each key.
#
# kt runs with x_request_log.so preloaded, which logs every X request kt
# sends; the test presses keys and reads, for each, what kt sent from the
# key's arrival (Qt's _NET_WM_USER_TIME change, ChangeProperty) to the first
# image of the window (MIT-SHM's PutImage).
#   key_paint_round_trips.sh KT X_REQUEST_LOG_SO MATERIAL
set -euo pipefail
kt=$1
request_log=$2
material=$3
source "$(dirname "$0")/x_session.sh"

work=$scratch
start_x_session
cp "$material"/* "$work"/
echo never >"$work/.kt-import-offer"
shm=$(xdpyinfo -queryExtensions 2>&1 | sed -n 's/^ *MIT-SHM *(opcode: \([0-9]*\).*/\1/p' || true)
[[ -n "$shm" ]] || fail "the X server has no MIT-SHM, or xdpyinfo could not read it: $(xdpyinfo -queryExtensions 2>&1 | head -n 5)"
cd "$work"
# The sanitizer runtime must come first among the libraries; the log's
# library is loaded before it here.
start_kt "$work/kt.log" env KT_X_REQUEST_LOG="$work/requests" LD_PRELOAD="$request_log" \
  ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 "$kt" --work-dir "$work"
main=$(accept_start_up_dialog)
xdotool windowfocus --sync "$main"
sleep 1
: >"$work/presses"
# Keys far apart, as a typist's: kt's wait on the server comes 2 ms after a
# key's cells. (Waiting for any such wait before the next key would let the
# clock's once-a-second figures, which also wait, stand in for it.)
for key in a BackSpace a b BackSpace BackSpace c d; do
  date +%s%N >>"$work/presses"
  xdotool key --clearmodifiers "$key"
  sleep 0.4
done
# The log is written line by line: nothing is lost when kt is ended here.
kill "$kt_pid"
wait "$kt_pid" || true
kt_pid=
[[ -s "$work/requests" ]] || fail "no X requests were logged: $(cat "$work/kt.log")"

# For each press after the first (the first paints over the window's first
# picture): the requests from the key's ChangeProperty to the first PutImage.
# The core requests that the server answers, which the sender waits for.
round_trips="3 14 15 16 17 20 21 23 26 31 38 39 40 43 44 47 48 49 50 52 73 83 84 85 86 87 91 92 94 97 98 99 101 103 106 108 110 116 117 119"
checked=0
while read -r press; do
  ((checked++ == 0)) && continue
  line=$(awk -v t="$press" -v shm="$shm" '
    $1 > t && !key && $2 == 18 { key = 1; next }
    key && $2 == shm && $3 == 3 { put = 1; exit }
    key { between = between " " $2 "/" $3 }
    END { print (key ? "key" : "nokey") " " (put ? "put" : "noput") between }' "$work/requests")
  [[ "$line" == "key put"* ]] || fail "press $checked: no key or no cells seen in kt's requests ($line)"
  for request in ${line#key put}; do
    [[ " $round_trips " == *" ${request%/*} "* ]] &&
      fail "press $checked: kt waited for the X server before sending the key's cells (requests between: ${line#key put})"
  done
done <"$work/presses"
echo "e2e: $((checked - 1)) keys' cells sent with no round trip before them"
