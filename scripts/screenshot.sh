#!/usr/bin/env bash
# Takes the README's picture of the main window after an import: builds the
# window program, starts it with tests/install/film.srt on a virtual desktop,
# answers the notice, the confirmation and the frame-rate dialog (25 fps) and
# keeps the main window, with its frame, as OUT (default docs/main-window.png).
# FILE, when given, is imported in place of film.srt.
#
#   bash scripts/screenshot.sh [OUT [FILE]]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/main-window.png}")
input=$(realpath -m "${2:-tests/install/film.srt}")
source scripts/desktop-session.sh

screenshot_session

cp "$input" "$work/"
start_desktop 1024x768x24
./build/subtrak "$work/$(basename "$input")" >"$work/subtrak.log" 2>&1 &
app=$!
window=$(wait_window '^Notice$')
press_in "$window" Return
main=$(wait_window '^Subtitle importer and converter$')
window=$(wait_window '^Confirmation$')
press_in "$window" Return
window=$(wait_window '^Enter correct FPS$')
press_in "$window" Return
wait_window_gone '^Enter correct FPS$'
# The grid and the status text are drawn after the dialog closes.
xdotool windowactivate --sync "$main"
sleep 1
mkdir -p "$(dirname "$out")"
import -frame -window "$main" "$out"
echo "Main window: $out ($(file -b "$out" | cut -d, -f2 | tr -d ' '))"
