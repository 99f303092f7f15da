#!/usr/bin/env bash
# Runs the window program of an extracted package root (ROOT/usr/bin/subtrak)
# with a subtitle file, under a virtual desktop, as a person would: OK on the
# start-up notice, Yes on the recognised format, OK on the frame-rate dialog
# at 25 fps, Save, OK on "Saved as", Esc and OK on the closing message. The
# MicroDVD file the window program wrote must equal, byte for byte, what the
# same root's subtrak-convert writes for the file at 25 fps.
#
#   bash tests/install/window-e2e.sh ROOT      (e.g. build/deb-root)
#
# On a failure the screen is kept as window-e2e-failure.png beside ROOT.
set -euo pipefail
root=$(realpath "${1:?usage: window-e2e.sh ROOT}")
here=$(realpath "$(dirname "$0")")
source "$here/../../scripts/desktop-session.sh"

work=$(mktemp -d)
app=
finish() {
  local status=$?
  if ((status != 0)); then
    local shot
    shot=$(dirname "$root")/window-e2e-failure.png
    import -window root "$shot" 2>/dev/null && echo "Screen kept: $shot" >&2
    [[ -s $work/subtrak.log ]] && { echo "subtrak's output:" >&2; cat "$work/subtrak.log" >&2; }
  fi
  [[ -n $app ]] && kill "$app" 2>/dev/null
  stop_desktop
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The box or dialog that comes next must be EXPECTED; a box that tells of a
# failure instead fails the test at once, naming it.
next_window() {
  local expected=$1 window title
  window=$(wait_window "^($expected|Recognition|I/O Error|Invalid format|Confirmation|Enter correct FPS|Successful)\$") ||
    fail "waiting for '$expected'"
  title=$(xdotool getwindowname "$window")
  [[ $title == "$expected" ]] || fail "'$title' came instead of '$expected'"
  echo "$window"
}

cp "$here/film.srt" "$work/"
"$root/usr/bin/subtrak-convert" --fps 25 -o "$work/expected.mDVD" "$work/film.srt" 2>/dev/null ||
  fail "subtrak-convert could not convert the fixture"

start_desktop
"$root/usr/bin/subtrak" "$work/film.srt" >"$work/subtrak.log" 2>&1 &
app=$!

window=$(next_window Notice)
press_in "$window" Return
main=$(wait_window '^Subtitle importer and converter$') || fail "no main window"
window=$(next_window Confirmation)
press_in "$window" Return
window=$(next_window 'Enter correct FPS')
# OK is the dialog's default button; the list starts at 25.000.
press_in "$window" Return
wait_window_gone '^Enter correct FPS$' || fail "the frame-rate dialog stayed"

# Save: the button at the left of the main window's top row.
[[ ! -e $work/film.mDVD ]] || fail "film.mDVD was written before Save"
press_in "$main" alt+s
window=$(next_window Successful)
press_in "$window" Return
wait_window_gone '^Successful$' || fail "the 'Saved as' box stayed"

[[ -f $work/film.mDVD ]] || fail "Save wrote no film.mDVD"
cmp "$work/film.mDVD" "$work/expected.mDVD" || fail "the window program's film.mDVD differs from subtrak-convert's"

# Esc presses Exit; the closing message comes, then the program ends.
press_in "$main" Escape
window=$(wait_window '^Invocation$') || fail "no closing message after Esc"
press_in "$window" Return
for ((tries = 0; tries < 100; tries++)); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its closing message"
status=0
wait "$app" || status=$?
app=
((status == 0)) || fail "the program ended with status $status"
echo "Window program from $root: imported, saved and closed; film.mDVD equals subtrak-convert's"
