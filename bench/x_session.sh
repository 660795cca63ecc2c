# Sourced by the benchmarks that run programs in an X session of their own:
#   need_packages PACKAGE ...   installs the Debian packages missing
#   start_x_session FIRST       makes a temporary folder (work), starts Xvfb on
#                               a free display from :FIRST on and exports it as
#                               DISPLAY; on exit, ends every process whose id
#                               is in pids and removes work
#   wait_window PATTERN [TENTHS] the id of the first visible window so named

need_packages() {
  local missing=() p sudo=
  for p in "$@"; do
    [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

x_session_end() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

start_x_session() {
  local first=$1 d
  work=$(mktemp -d)
  pids=()
  trap x_session_end EXIT
  display=
  for d in $(seq "$first" $((first + 49))); do
    [[ -e /tmp/.X11-unix/X$d || -e /tmp/.X$d-lock ]] || { display=:$d; break; }
  done
  [[ -n "$display" ]] || { echo "no free display from :$first" >&2; exit 1; }
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  unset QT_QPA_PLATFORM
  # The server takes clients once its socket is there; a loaded machine may
  # take seconds to get there.
  for _ in $(seq 300); do [[ -S /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
  [[ -S /tmp/.X11-unix/X${display#:} ]] || { echo "Xvfb did not start on $display" >&2; exit 1; }
  sleep 0.2
}

# Waits up to TENTHS tenths of a second (default 300) for the window to show.
wait_window() {
  local id
  for _ in $(seq "${2:-300}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window '$1'" >&2
  return 1
}
