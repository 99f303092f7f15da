# A virtual display with a window manager, and the xdotool steps that drive
# the window program on it as a person would. Every wait has a deadline.

# wait_window TITLE SECONDS [OTHER_THAN]: the id of a visible window of that
# title (other than the window OTHER_THAN, when given).
wait_window() {
  local deadline=$((SECONDS + $2)) id
  while ((SECONDS < deadline)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${3:-}" | head -n 1) || true
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.3
  done
  return 1
}

# press TITLE KEYS...: waits for the window, brings it forward and types.
press() {
  local title=$1 id
  shift
  id=$(wait_window "$title" 60) || gui_fail "no window \"$title\" within 60 s"
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
  timeout 10 xdotool key --clearmodifiers "$@" || gui_fail "xdotool key failed"
}

# click TITLE X Y: a left click at X, Y of the window's client area.
click() {
  local id
  id=$(wait_window "$1" 60) || gui_fail "no window \"$1\" within 60 s"
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.3
  timeout 10 xdotool mousemove --window "$id" "$2" "$3" click 1 || gui_fail "xdotool click failed"
}

# The screen as it was, and the program's last messages (from gui_log).
gui_log=
gui_fail() {
  timeout 20 import -window root "$root/build-win/failure.png" 2>/dev/null || true
  [[ -z $gui_log ]] || tail -n 20 "$gui_log" >&2 || true
  fail "window run: $* (screen in build-win/failure.png)"
}

# Xvfb and openbox, once per run; DISPLAY names the display.
start_display() {
  [[ -z ${display_started:-} ]] || return 0
  local fd_file="$work/display"
  Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  background_pids+=($!)
  local deadline=$((SECONDS + 30))
  while [[ ! -s $fd_file ]]; do
    ((SECONDS < deadline)) || fail "Xvfb did not start"
    sleep 0.2
  done
  export DISPLAY=:$(head -n 1 "$fd_file")
  openbox >/dev/null 2>&1 &
  background_pids+=($!)
  display_started=1
  sleep 1
}
