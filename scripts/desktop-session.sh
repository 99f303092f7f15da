# Sourced by the scripts that drive the window program as a person would: a
# virtual X display with a window manager (openbox), so that dialogs get
# titles, focus and placement as on a desktop, and helpers that wait for a
# window with a time limit, answer it and click in it. Every wait ends: a
# window that does not come fails the run within its time limit.
#
#   source scripts/desktop-session.sh
#   trap stop_desktop EXIT
#   start_desktop                       # sets DISPLAY
#   window=$(wait_window "^Notice$")    # the id of the visible window titled so
#   press_in "$window" Return
#
# Needs Xvfb, openbox and xdotool (scripts/ensure-deps.sh installs them).

desktop_pids=()

stop_desktop() {
  local pid
  for pid in "${desktop_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${desktop_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  desktop_pids=()
}

# A display of its own on a free number (Xvfb picks it and tells it through
# -displayfd), then the window manager, both stopped when the script ends.
start_desktop() {
  local geometry=${1:-1280x900x24}
  local fifo_dir number
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/display"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$fifo_dir/display" 2>/dev/null &
  desktop_pids+=($!)
  if ! read -r -t 20 number <"$fifo_dir/display"; then
    rm -rf "$fifo_dir"
    echo "Xvfb did not start" >&2
    return 1
  fi
  rm -rf "$fifo_dir"
  export DISPLAY=:$number
  export GDK_BACKEND=x11 NO_AT_BRIDGE=1
  unset WAYLAND_DISPLAY

  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  # The window manager is up once it has named itself on the root window.
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start on $DISPLAY" >&2
  return 1
}

# Prints the id of the visible window whose title matches REGEX, waiting up
# to SECONDS (default 20); fails with a message when none comes.
wait_window() {
  local regex=$1 seconds=${2:-20}
  local deadline=$((SECONDS + seconds)) ids
  while ((SECONDS < deadline)); do
    ids=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null || true)
    if [[ -n $ids ]]; then
      head -1 <<<"$ids"
      return 0
    fi
    sleep 0.2
  done
  echo "no window titled /$regex/ within $seconds s; visible windows: $(visible_titles)" >&2
  return 1
}

# Waits until no visible window's title matches REGEX any more.
wait_window_gone() {
  local regex=$1 seconds=${2:-20}
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "the window titled /$regex/ is still there after $seconds s" >&2
  return 1
}

visible_titles() {
  local id titles=()
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    titles+=("'$(xdotool getwindowname "$id" 2>/dev/null)'")
  done
  echo "${titles[*]:-none}"
}

# Brings WINDOW to the front with the keyboard focus and presses KEYS there.
press_in() {
  local window=$1
  shift
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$@"
}

# Clicks at X Y in WINDOW's own coordinates.
click_in() {
  local window=$1 x=$2 y=$3
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# For the scripts that take the README's pictures: builds the window program
# (Release, in build) and makes the scratch folder $work; the program whose
# pid the script puts in $app, the desktop and the folder go when the script
# ends.
# SHOT_LANG=cs or pl takes the pictures in that language: the program and
# GTK run in the user's locale of it, and the scripts find the windows by
# their titles in it (shown_text, title_regex, alt_key).
screenshot_session() {
  bash scripts/ensure-deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target subtrak >/dev/null
  if [[ -n ${SHOT_LANG:-} ]]; then
    export LANG
    LANG=$(shot_locale)
    unset LC_ALL LC_MESSAGES LANGUAGE SUBTRAK_LANG
  fi
  work=$(mktemp -d)
  app=
  trap end_screenshot_session EXIT
}

end_screenshot_session() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  stop_desktop
  rm -rf "$work"
}

shot_locale() {
  case ${SHOT_LANG:-} in
  cs) echo cs_CZ.UTF-8 ;;
  pl) echo pl_PL.UTF-8 ;;
  *) echo C ;;
  esac
}

# The program's text MSGID as the window shows it in SHOT_LANG's language.
shown_text() {
  if [[ -z ${SHOT_LANG:-} ]]; then
    printf '%s' "$1"
    return
  fi
  LC_ALL=$(shot_locale) LANGUAGE=$SHOT_LANG TEXTDOMAINDIR=$PWD/build/locale gettext -d subtrak -- "$1"
}

# The whole title MSGID as a regular expression for wait_window.
title_regex() {
  printf '^%s$' "$(shown_text "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
}

# The Alt key of the caption MSGID ("&Start"): alt+s, or its letter in
# SHOT_LANG's language.
alt_key() {
  local text
  text=$(shown_text "$1")
  text=${text#*&}
  printf 'alt+%s' "$(printf '%s' "${text:0:1}" | tr '[:upper:]' '[:lower:]')"
}
