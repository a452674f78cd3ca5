# Sourced by the real-window tests: a virtual X display of their own with a window manager, and the
# poll they wait with. Needs `work` (a folder that goes with the test), `pids` (an array the caller's
# clean-up kills) and `fail` (reports and exits) from the caller.

# Polls a command until it succeeds, for at most the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a display it picks itself (exported as DISPLAY), with a desktop whose settings are
# the test's own, not those of the person running it.
start_virtual_display() {
  local display_fd
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec {display_fd}>&-
  wait_for 20 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME"
}

# Starts openbox on that display and waits until it manages windows.
start_window_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 20 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}
