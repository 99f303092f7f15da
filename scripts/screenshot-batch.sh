#!/usr/bin/env bash
# Takes the README's picture of "Convert many files" after a run: a season's
# folder made from tests/install/film.srt (films from tests/fixtures/films
# beside some episodes, a file that is no subtitles, an output that exists
# already) is named on the command line (as when it is dropped), converted with the window's
# defaults, and the window is kept with its frame as OUT (default
# docs/batch-window.png). SHOT_LANG=cs or pl: in that language
# (scripts/desktop-session.sh). SHOT_SCREEN=800x600x24: on a screen of that
# size (default 1024x768x24), to see the window as a small screen gets it.
#
#   bash scripts/screenshot-batch.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/batch-window.png}")
source scripts/desktop-session.sh

screenshot_session

season="$work/Show Season 1"
mkdir -p "$season"
for n in 1 2 3 4 5 6; do
  cp tests/install/film.srt "$season/Show.S01E0$n.en.srt"
done
cp tests/fixtures/films/r23976.mkv "$season/Show.S01E01.mkv"
cp tests/fixtures/films/r25.mp4 "$season/Show.S01E02.mp4"
cp tests/fixtures/films/variable.mkv "$season/Show.S01E03.mkv"
cp tests/fixtures/films/text.mkv "$season/Show.S01E04.mkv"
printf 'Dear diary,\ntoday nothing happened.\n' >"$season/notes.txt"
printf 'kept\r\n' >"$season/Show.S01E06.en.mDVD"

start_desktop "${SHOT_SCREEN:-1024x768x24}"
./build/subtrak "$season" >"$work/subtrak.log" 2>&1 &
app=$!
window=$(wait_window "$(title_regex Notice)")
press_in "$window" Return
batch=$(wait_window "$(title_regex 'Convert many files')")
press_in "$batch" "$(alt_key '&Start')"
# The run takes well under a second; the report is drawn by the next ticks.
sleep 2
# A row chosen shows its messages below the table: the third episode's film.
click_in "$batch" 60 450
sleep 1
mkdir -p "$(dirname "$out")"
import -frame -window "$batch" "$out"
echo "Convert many files: $out ($(file -b "$out" | cut -d, -f2 | tr -d ' '))"
