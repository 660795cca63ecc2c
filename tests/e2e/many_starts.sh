#!/usr/bin/env bash
# Starts and closes kt many times under Xvfb and records every start that
# ended without showing a window, or showed none in time, with kt's exit
# status and output. Each start has a fresh working folder and home.
#   many_starts.sh KT [COUNT] [BUS]
# BUS is how kt finds a session bus:
#   disabled  DBUS_SESSION_BUS_ADDRESS=disabled: (as the other e2e tests)
#   unset     no address: libdbus autolaunches a bus when it can
#   session   a dbus-daemon of the run's own
# Ends with status 1 when any start failed; the failed starts' output is
# kept in the folder the last line names (KEEP=folder to choose it).
set -euo pipefail
kt=$1
count=${2:-200}
bus=${3:-disabled}
source "$(dirname "$0")/x_session.sh"

keep=${KEEP:-$(mktemp -d /tmp/kt-many-starts.XXXXXX)}
mkdir -p "$keep"
start_x_session
bus_pid=
case $bus in
  disabled) export DBUS_SESSION_BUS_ADDRESS=disabled: ;;
  unset) unset DBUS_SESSION_BUS_ADDRESS ;;
  session)
    mapfile -t bus_info < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${bus_info[0]}
    bus_pid=${bus_info[1]}
    ;;
  *) fail "unknown BUS '$bus': disabled, unset or session" ;;
esac
trap '[[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null; cleanup' EXIT
unset XMODIFIERS QT_IM_MODULE GTK_IM_MODULE
# Leaks at exit (libdbus keeps some) are not what this looks for.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

# The id of a visible window of process $1, empty when there is none.
visible_window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true; }

windowless=0 hung=0 unclosed=0
for i in $(seq "$count"); do
  run=$scratch/run$i
  mkdir -p "$run/home"
  HOME=$run/home XDG_DATA_HOME=$run/home/data "$kt" --work-dir "$run/work" >"$run/out" 2>&1 &
  kt_pid=$!
  shown=
  for _ in $(seq 600); do # up to 60 s: the sanitizer build under load is slow
    shown=$(visible_window_of "$kt_pid")
    [[ -n "$shown" ]] && break
    kill -0 "$kt_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$shown" ]]; then
    if kill -0 "$kt_pid" 2>/dev/null; then
      hung=$((hung + 1))
      children=$(pgrep -P "$kt_pid" || true)
      # Where every thread of kt and of its children stood.
      if command -v gdb >/dev/null; then
        for p in "$kt_pid" $children; do
          echo "== process $p: $(tr '\0' ' ' </proc/"$p"/cmdline 2>/dev/null)" >>"$run/out"
          timeout 60 gdb -p "$p" -batch -ex 'thread apply all bt' >>"$run/out" 2>&1 || true
        done
      fi
      # A child forked by libdbus spins on: it goes too.
      for p in "$kt_pid" $children; do kill -KILL "$p" 2>/dev/null || true; done
      wait "$kt_pid" && rc=0 || rc=$?
      echo "start $i: no window after 60 s (ended by signal, status $rc)"
    else
      wait "$kt_pid" && rc=0 || rc=$?
      windowless=$((windowless + 1))
      echo "start $i: ended without a window, status $rc"
    fi
    kt_pid=
    cp "$run/out" "$keep/start$i.out"
    head -n 10 "$run/out" | sed 's/^/  | /'
    rm -rf "$run"
    continue
  fi
  # Escape on each window shown (the first start's offer, then the start-up
  # dialog) until kt ends.
  for _ in $(seq 300); do
    kill -0 "$kt_pid" 2>/dev/null || break
    id=$(visible_window_of "$kt_pid")
    if [[ -n "$id" ]]; then
      xdotool windowfocus --sync "$id" 2>/dev/null || true
      xdotool key --clearmodifiers Escape 2>/dev/null || true
    fi
    sleep 0.2
  done
  if kill -0 "$kt_pid" 2>/dev/null; then
    unclosed=$((unclosed + 1))
    kill -KILL "$kt_pid" 2>/dev/null || true
    echo "start $i: window shown but kt did not end on Escape"
    cp "$run/out" "$keep/start$i.out"
  fi
  wait "$kt_pid" && rc=0 || rc=$?
  kt_pid=
  if ((rc != 0)); then
    echo "start $i: window shown, then status $rc"
    cp "$run/out" "$keep/start$i.out"
  fi
  rm -rf "$run"
done
failed=$((windowless + hung + unclosed))
[[ -z "${KEEP:-}" ]] && rmdir "$keep" 2>/dev/null && keep="(none kept)"
echo "many_starts: $count starts (bus $bus): $windowless ended without a window, $hung showed none in 60 s," \
  "$unclosed did not end on Escape; output of failed starts in $keep"
((failed == 0))
