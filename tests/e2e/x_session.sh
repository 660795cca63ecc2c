# Shared by the end-to-end tests (sourced): a virtual screen of their own,
# a scratch folder, waiting for kt's windows, and cleaning up after.
#   start_x_session        starts Xvfb on a free display and exports DISPLAY
#   start_kt LOG CMD...    starts kt in the background, its output in LOG
#   wait_for_window NAME   prints the id of the visible window titled NAME
#   fail MESSAGE           ends the test with MESSAGE
scratch=$(mktemp -d)
xvfb_pid=
kt_pid=
kt_log=/dev/null
cleanup() {
  [[ -n "$kt_pid" ]] && kill "$kt_pid" 2>/dev/null || true
  # Waited for, so that the next session cannot find the display still taken.
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "e2e: $*" >&2; exit 1; }

start_x_session() {
  local n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # Another session may take the same number at the same moment: the
    # server is ours only when its lock holds our pid, else the other's
    # end would take kt's display away mid-test.
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [[ "$(tr -d ' \n' 2>/dev/null </tmp/.X$n-lock)" == "$xvfb_pid" ]] &&
        DISPLAY=:$n xdotool getmouselocation >/dev/null 2>&1; then
        export DISPLAY=:$n
        unset QT_QPA_PLATFORM WAYLAND_DISPLAY
        # No session bus here: without this libdbus forks dbus-launch from Qt's
        # D-Bus thread, and in the sanitizer build a fork while another thread
        # holds the sanitizer's allocator lock leaves the child spinning and the
        # start blocked (seen while the import offer read a table at start).
        export DBUS_SESSION_BUS_ADDRESS=disabled:
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  fail "no free X display number, or Xvfb did not start"
}

start_kt() {
  kt_log=$1
  shift
  "$@" >"$kt_log" 2>&1 &
  kt_pid=$!
}

wait_for_window() {
  local name=$1 id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$kt_pid" 2>/dev/null || fail "kt ended while waiting for '$name': $(cat "$kt_log")"
    sleep 0.2
  done
  fail "no window named '$name'"
}

# Prints the first installed table of a wubi input method, as kt's offer at
# the first start picks one; fails when there is none.
installed_wubi_table() {
  local f
  for f in /usr/share/libime/wbx.main.dict /usr/share/ibus-table/tables/wubi-*.db /usr/share/rime-data/wubi*.dict.yaml; do
    [[ -f "$f" ]] && { echo "$f"; return 0; }
  done
  return 1
}

# Accepts the start-up dialog untouched: article practice on test.txt in
# comparison mode; prints the main window's id.
accept_start_up_dialog() {
  local dialog
  dialog=$(wait_for_window "Orvel打字练习-选择参数")
  xdotool windowfocus --sync "$dialog"
  xdotool key --clearmodifiers Return
  wait_for_window "Orvel打字练习-无标题 - kt"
}

# Esc, Yes to the question, OK to the report: the run is written to score.sco.
stop_run() {
  local question report
  xdotool key --clearmodifiers Escape
  question=$(wait_for_window "停止")
  xdotool windowfocus --sync "$question"
  xdotool key --clearmodifiers Return
  report=$(wait_for_window "成绩报告")
  xdotool windowfocus --sync "$report"
  xdotool key --clearmodifiers Return
}

# Quits from the menu and checks that kt ends with status 0.
quit_from_menu() {
  local main=$1 status
  xdotool windowfocus --sync "$main"
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key --clearmodifiers x
  for _ in $(seq 50); do kill -0 "$kt_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kt_pid" 2>/dev/null && fail "kt did not quit from the menu"
  wait "$kt_pid" && status=0 || status=$?
  kt_pid=
  [[ $status -eq 0 ]] || fail "kt exited with $status: $(cat "$kt_log")"
}
