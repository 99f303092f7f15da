#!/usr/bin/env bash
# Takes the README's picture of the main window after an import: builds the
# window program, starts it with tests/install/film.srt on a virtual desktop,
# answers the notice, the confirmation and the frame-rate dialog (25 fps) and
# keeps the main window, with its frame, as OUT (default docs/main-window.png).
# FILE, when given, is imported in place of film.srt; FPS_OUT, when given,
# keeps the frame-rate dialog as it asks. SHOT_LANG=cs or pl: in that
# language (scripts/desktop-session.sh).
#
#   bash scripts/screenshot.sh [OUT [FILE [FPS_OUT]]]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/main-window.png}")
input=$(realpath -m "${2:-tests/install/film.srt}")
fps_out=${3:+$(realpath -m "$3")}
source scripts/desktop-session.sh

screenshot_session

cp "$input" "$work/"
start_desktop 1024x768x24
./build/subtrak "$work/$(basename "$input")" >"$work/subtrak.log" 2>&1 &
app=$!
window=$(wait_window "$(title_regex Notice)")
press_in "$window" Return
main=$(wait_window "$(title_regex 'Subtitle importer and converter')")
window=$(wait_window "$(title_regex Confirmation)")
press_in "$window" Return
window=$(wait_window "$(title_regex 'Enter correct FPS')")
if [[ -n $fps_out ]]; then
  sleep 1
  mkdir -p "$(dirname "$fps_out")"
  import -frame -window "$window" "$fps_out"
  echo "Frame-rate dialog: $fps_out ($(file -b "$fps_out" | cut -d, -f2 | tr -d ' '))"
fi
press_in "$window" Return
wait_window_gone "$(title_regex 'Enter correct FPS')"
# The grid and the status text are drawn after the dialog closes.
xdotool windowactivate --sync "$main"
sleep 1
mkdir -p "$(dirname "$out")"
import -frame -window "$main" "$out"
echo "Main window: $out ($(file -b "$out" | cut -d, -f2 | tr -d ' '))"
