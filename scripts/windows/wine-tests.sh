# Stage 4, tests under Wine: the unit tests, every fixture and corpus file
# converted by both builds and compared byte for byte, a season's folder with
# films converted by both, and the window program driven on a virtual
# display through imports and saves, which leaves a screenshot as
# docs/windows.png, its file dialogs answered each way a person answers them
# (dialogs.sh), and "Convert many files" run on a season's folder.

# The prefix lives in the cache, so that its first start (some 40 s)
# happens once per machine.
ensure_wine_prefix() {
  export WINEPREFIX=$cache/prefix-$(wine --version | tr -cs 'A-Za-z0-9.' '-' | sed 's/-$//')
  mkdir -p "$cache"
  exec 8>"$cache/.wine-prefix.lock"
  flock 8
  if [[ ! -f $WINEPREFIX/.subtrak-ready ]]; then
    log "Wine: making the prefix $WINEPREFIX (once per machine)"
    local started=$SECONDS
    rm -rf "$WINEPREFIX"
    # Without a display: nothing may open a window here.
    DISPLAY= wine_run 300 wineboot --init >/dev/null 2>&1 || fail "wineboot failed or took over 300 s"
    timeout 60 wineserver -w || true
    touch "$WINEPREFIX/.subtrak-ready"
    log "Wine: prefix made in $((SECONDS - started)) s"
  fi
  exec 8>&-
}

run_unit_tests() {
  log "Unit tests under Wine"
  local status=0
  (cd build-win && DISPLAY= wine_run 900 ./subtrak_tests.exe) >"$work/unit.log" 2>&1 || status=$?
  sed -i 's/\r$//' "$work/unit.log"
  # The summary, and each skipped test with its reason.
  grep -E '^\[ *(PASSED|FAILED) *\]' "$work/unit.log" || true
  awk '/^\[ RUN/ { test = $4 } /: Skipped$/ { getline reason; print "skipped: " test ": " reason }' "$work/unit.log"
  if ((status != 0)); then
    grep -B2 -A12 'Failure$' "$work/unit.log" | head -n 80 || true
    fail "unit tests under Wine failed (status $status)"
  fi
}

# Every fixture and corpus file through both builds' subtrak-convert: the
# written .mDVD files, --table, --stdout, the messages and the exit status
# must be the same bytes. Both run in copies of the inputs, given the same
# relative names.
compare_conversions() {
  log "subtrak-convert: Windows against Linux on every fixture and corpus file"
  local sources=() source
  for source in tests/fixtures ../shared/corpus; do
    [[ -d $source ]] && sources+=("$source")
  done
  if ((${#sources[@]} == 0)); then
    log "no fixtures and no corpus here: nothing to compare"
    return 0
  fi
  local side
  for side in linux windows; do
    mkdir -p "$work/$side"
    for source in "${sources[@]}"; do
      mkdir -p "$work/$side/$(basename "$source")"
      cp -R "$source/." "$work/$side/$(basename "$source")/"
    done
  done
  local files=()
  mapfile -t files < <(cd "$work/linux" && find . -type f ! -name '*.mDVD' | sed 's|^\./||' | LC_ALL=C sort)
  log "${#files[@]} files"

  local mode
  for mode in convert table stdout; do
    local options=(--fps 25)
    [[ $mode == convert ]] || options+=("--$mode")
    same_run "$mode" "$work/linux" "$work/windows" "${options[@]}" "${files[@]}"
  done
  # The other types and MicroDVD's choices, each file's bytes one after
  # the other on standard output (a SubRip file is never written over
  # itself, so nothing is written beside the inputs).
  same_run srt "$work/linux" "$work/windows" --fps 25 --to srt --stdout "${files[@]}"
  same_run vtt "$work/linux" "$work/windows" --fps 25 --to vtt --stdout "${files[@]}"
  same_run utf8 "$work/linux" "$work/windows" --fps 25 --utf8 --fill-ends --stdout "${files[@]}"
  log "the same bytes: $(same_outputs "$work/linux" "$work/windows") written files, --table, --stdout," \
    "SubRip, WebVTT, MicroDVD in UTF-8 with every end, messages, status $(cat "$work/convert.linux.status")"
}

# same_run NAME LINUX_FOLDER WINDOWS_FOLDER ARGS...: both builds'
# subtrak-convert with ARGS, each in its folder; the standard output, the
# messages and the exit status must be the same bytes. Messages are text,
# with Windows' line ends there; with separators=1, "\" in them is read as
# "/" too. Each run's output is kept as $work/NAME.SIDE.{out,err,status}.
same_run() {
  local name=$1 linux=$2 windows=$3 status
  shift 3
  status=0
  (cd "$linux" && "$root/build/subtrak-convert" "$@") >"$work/$name.linux.out" 2>"$work/$name.linux.err" || status=$?
  echo "$status" >"$work/$name.linux.status"
  status=0
  (cd "$windows" && wine_run 600 "$root/build-win/subtrak-convert.exe" "$@") \
    >"$work/$name.windows.out" 2>"$work/$name.windows.err" || status=$?
  echo "$status" >"$work/$name.windows.status"
  sed -i 's/\r$//' "$work/$name.windows.err"
  [[ -z ${separators:-} ]] || sed -i 's|\\|/|g' "$work/$name.windows.err"
  local what
  for what in status out err; do
    cmp -s "$work/$name.linux.$what" "$work/$name.windows.$what" || {
      diff <(head -c 4000 "$work/$name.linux.$what") <(head -c 4000 "$work/$name.windows.$what") | head -n 20 || true
      fail "$name: the $what differs between Linux and Windows"
    }
  done
}

# make_season FOLDER: a season's folder as it comes, for the runs over many
# files: films beside some files (one under a name outside ASCII), a file
# without a film, one beside a "film" that is none, an output that exists
# already and a file that is no subtitles.
make_season() {
  local season=$1 episode
  mkdir -p "$season"
  for episode in ep1 ep2.en ep3 ep4 'Žluťoučký kůň' done; do
    printf '%s\r\n' 1 '00:00:01,000 --> 00:00:02,500' "$episode" '' \
      2 '00:01:00,040 --> 00:01:02,960' $'K\xf9\xf2 \x9aediv\xfd (Windows-1250)' >"$season/$episode.srt"
  done
  cp tests/fixtures/films/r23976.mkv "$season/ep1.mkv"
  cp tests/fixtures/films/r29970.avi "$season/ep2.avi"
  printf 'not a film\n' >"$season/ep4.mkv"
  cp tests/fixtures/films/r50.mp4 "$season/Žluťoučký kůň.mp4"
  printf 'old\r\n' >"$season/done.mDVD"
  printf 'Nothing here is a subtitle.\r\n' >"$season/notes.txt"
}

# same_outputs LINUX WINDOWS: both folders hold the same .mDVD files, byte
# for byte; prints their count.
same_outputs() {
  local file count=0
  while IFS= read -r file; do
    cmp -s "$1/$file" "$2/$file" || fail "$file differs between Linux and Windows (or is missing)"
    count=$((count + 1))
  done < <(cd "$1" && find . -type f -name '*.mDVD' | sed 's|^\./||')
  (($(cd "$2" && find . -type f -name '*.mDVD' | wc -l) == count)) ||
    fail "Windows wrote other .mDVD files than Linux in $2"
  echo "$count"
}

# A folder given to both builds' subtrak-convert with --fps film,
# --skip-existing and a report: the report, the messages, the status and the
# files written must be the same. Windows joins folder and name with "\", so
# its messages are compared with "/" there.
compare_season_conversions() {
  log "subtrak-convert --fps film --skip-existing --report on a season's folder: Windows against Linux"
  local side
  for side in linux windows; do
    make_season "$work/season-$side/season"
  done
  separators=1 same_run season "$work/season-linux" "$work/season-windows" \
    --fps film --skip-existing --report - season
  grep -q '^ep1.srt,SubRip,23.976 film,2,Windows-1250,Saved' "$work/season.linux.out" ||
    fail "the season's report is not as expected: $(cat "$work/season.linux.out")"
  log "the same report, messages, status $(cat "$work/season.linux.status") and" \
    "$(same_outputs "$work/season-linux" "$work/season-windows") .mDVD files"
}

source scripts/windows/dialogs.sh

# ---------------------------------------------------------------------------
# The window program under Wine on a virtual display, driven as a person
# would: the notice, Import, the file name typed, Yes, the rate, Save.

# import_and_save FOLDER NAME [RATE]: one import of $work/gui/FOLDER/NAME
# and its save, its full path typed in the Open dialog; the frame-rate
# dialog's choice is taken (the rate of the film beside the subtitles, if
# any), or RATE typed as a free value.
import_and_save() {
  local path=$work/gui
  [[ $1 == . ]] || path+=/$1
  open_file "$(windows_path "$path/$2")"
  confirm_import "${3:-}"
  save
}

# windows_path PATH: PATH as Wine's programs name it, on drive Z:.
windows_path() {
  printf 'Z:%s' "${1//\//\\}"
}

# open_file TEXT: Import, and TEXT over the name in the Open dialog, then
# Enter.
open_file() {
  until_window "Open" 60 click "Subtitle importer and converter" 38 19  # Import
  answer_file_dialog "Open" "$1"
}

# answer_file_dialog TITLE TEXT: TEXT over the name field of the file dialog
# of that title (where the focus is when it opens), then Enter. ASCII is
# typed; xdotool's other characters do not reach Wine, so any other text is
# pasted from the X clipboard instead.
answer_file_dialog() {
  local id
  id=$(wait_window "$1" 60) || gui_fail "no $1 dialog"
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
  # The name field holds a name already: typed over.
  timeout 10 xdotool key ctrl+a
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$2"; then
    timeout 60 xdotool type --delay 30 "$2" || gui_fail "typing the name failed"
  else
    printf "%s" "$2" | timeout 60 xclip -selection clipboard -loops 5 2>/dev/null &
    local clip=$!
    sleep 0.5
    timeout 10 xdotool key ctrl+v
    sleep 0.5
    kill "$clip" 2>/dev/null || true
  fi
  timeout 10 xdotool key Return
}

# confirm_import [RATE]: Yes to the recognised format, and the frame-rate
# dialog's preset 25.000 taken, or RATE typed as a free value.
confirm_import() {
  local rate=${1:-}
  press "Confirmation" Return
  if [[ -n $rate ]]; then
    # Off "Use only standard rates", on to the free entry, the rate over
    # its text.
    press "Enter the frame rate" alt+u
    sleep 0.3
    timeout 10 xdotool key Tab ctrl+a
    timeout 30 xdotool type --delay 30 "$rate"
  fi
  press "Enter the frame rate" Return
  wait_no_window "Enter the frame rate" 30 || gui_fail "the frame-rate dialog stayed"
}

# save: "&Save", pressed until its box shows ("&Save" is enabled once the
# import has ended; a press before that, or on the window while the box
# comes up, does nothing), and the box answered.
save() {
  until_window "Successful" 60 click "Subtitle importer and converter" 104 19  # Save
  press "Successful" Return
}

# until_window TITLE SECONDS COMMAND...: COMMAND, again every 5 s, until a
# window of that title shows; at most SECONDS.
until_window() {
  local title=$1 deadline=$((SECONDS + $2))
  shift 2
  while ((SECONDS < deadline)); do
    "$@"
    wait_window "$title" 5 >/dev/null && return 0
  done
  gui_fail "no window \"$title\" within the time"
}

# wait_no_window TITLE SECONDS: until no window of that title shows.
wait_no_window() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    [[ -z $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]] && return 0
    sleep 0.3
  done
  return 1
}

# show_cyrillic_file: with subtrak.exe up and its main window free, imports
# and saves a SubRip file in Windows-1251, checks the saved bytes against the
# Linux build's and keeps the main window, whose grid must show Cyrillic
# (checked by eye), as docs/windows-cp1251.png.
show_cyrillic_file() {
  # "Привет, как дела?", "Я не знаю, что сказать.", "Где ты был вчера
  # вечером?" and a line of ASCII.
  printf '%s\r\n' 1 '00:00:01,000 --> 00:00:02,000' $'\xcf\xf0\xe8\xe2\xe5\xf2, \xea\xe0\xea \xe4\xe5\xeb\xe0?' '' \
    2 '00:00:03,000 --> 00:00:04,000' $'\xdf \xed\xe5 \xe7\xed\xe0\xfe, \xf7\xf2\xee \xf1\xea\xe0\xe7\xe0\xf2\xfc.' '' \
    3 '00:00:05,000 --> 00:00:06,000' $'\xc3\xe4\xe5 \xf2\xfb \xe1\xfb\xeb \xe2\xf7\xe5\xf0\xe0|\xe2\xe5\xf7\xe5\xf0\xee\xec?' '' \
    4 '00:00:07,000 --> 00:00:08,000' 'OK.' >"$work/gui/russian.srt"
  cp "$work/gui/russian.srt" "$work/gui-linux/russian.srt"
  # No film beside it: the frame-rate dialog keeps the rate of the import
  # before, 23.976.
  "$root/build/subtrak-convert" --fps 23.976 "$work/gui-linux/russian.srt" 2>/dev/null
  [[ $("$root/build/subtrak-convert" --encoding-guess "$work/gui-linux/russian.srt" 2>/dev/null) == *", windows-1251" ]] ||
    fail "the Linux build does not guess Windows-1251 for russian.srt"
  import_and_save . russian.srt
  cmp -s "$work/gui/russian.mDVD" "$work/gui-linux/russian.mDVD" || gui_fail "russian.mDVD differs from the Linux build's"
  sleep 1
  local main
  main=$(wait_window "Subtitle importer and converter" 10) || gui_fail "the main window is gone"
  timeout 20 import -frame -window "$main" -strip -define png:exclude-chunks=date,time docs/windows-cp1251.png ||
    gui_fail "no screenshot"
  log "imported and saved russian.srt (Windows-1251); docs/windows-cp1251.png"
}

# "Convert many files" under Wine: subtrak.exe started with a season's
# folder opens it with the folder's subtitle files listed; Start with the
# window's defaults (each file's film, else 25.000; next to each file;
# existing outputs skipped) must write what the Linux build's subtrak-convert
# writes: --fps film where the film gives a rate, --fps 25 for the rest. The
# window at the run's end is kept as build-win/windows-batch.png (its list
# shows the run's scratch folder, whose name changes each time).
drive_batch_window() {
  log "subtrak.exe under Wine: Convert many files on a season's folder with films"
  local season=$work/batch/season linux=$work/batch-linux/season
  make_season "$season"
  make_season "$linux"
  "$root/build/subtrak-convert" --fps film --skip-existing "$linux" >/dev/null 2>&1 || true
  "$root/build/subtrak-convert" --fps 25 --skip-existing "$linux" >/dev/null 2>&1 || true
  local expected=()
  mapfile -t expected < <(cd "$linux" && find . -type f -name '*.mDVD' ! -name done.mDVD | sed 's|^\./||')
  ((${#expected[@]} == 5)) || fail "the Linux build wrote ${#expected[@]} files of the season, not 5"

  start_display
  gui_log=$work/batch.log
  (cd "$work/batch" && wine_run 300 "$root/build-win/subtrak.exe" "$(windows_path "$season")") >"$gui_log" 2>&1 &
  local program=$!
  background_pids+=("$program")
  press "Notice" Return
  press "Convert many files" alt+s
  local deadline=$((SECONDS + 120)) file missing
  while :; do
    missing=
    for file in "${expected[@]}"; do
      [[ -f $season/$file ]] || missing=$file
    done
    [[ -n $missing ]] || break
    ((SECONDS < deadline)) || gui_fail "the run wrote no $missing within 120 s"
    sleep 0.5
  done
  # The report's last rows and the summary are drawn at the next tick.
  sleep 2
  local window
  window=$(wait_window "Convert many files" 10) || gui_fail "Convert many files is gone"
  timeout 20 import -frame -window "$window" -strip -define png:exclude-chunks=date,time build-win/windows-batch.png ||
    gui_fail "no screenshot"
  press "Convert many files" Escape
  wait_no_window "Convert many files" 30 || gui_fail "Convert many files did not close on Escape"
  press "Subtitle importer and converter" Escape
  press "Request" Return
  deadline=$((SECONDS + 30))
  while kill -0 "$program" 2>/dev/null; do
    ((SECONDS < deadline)) || gui_fail "subtrak.exe did not end after Exit"
    sleep 0.3
  done
  wait "$program" || fail "subtrak.exe ended with status $?"
  gui_log=
  [[ $(cat "$season/done.mDVD") == old$'\r' ]] || fail "the run replaced done.mDVD, which it was to skip"
  log "Convert many files: $(same_outputs "$linux" "$season") .mDVD files as the Linux build's" \
    "(done.mDVD kept as it was); build-win/windows-batch.png"
}

drive_window_program() {
  log "subtrak.exe under Wine on a virtual display"
  mkdir -p "$work/gui" "$work/gui-linux"
  # A SubRip file with Czech in UTF-8 and, in the last subtitle, in
  # Windows-1250: the grid must show both right (checked by eye in the
  # screenshot).
  printf '%s\r\n' 1 '00:00:01,000 --> 00:00:03,500' 'Příliš žluťoučký kůň' 'úpěl ďábelské ódy.' '' \
    2 '00:00:04,000 --> 00:00:06,000' '<i>Kurzíva</i> a {\an8}nahoře' '' \
    3 '00:01:00,040 --> 00:01:02,960' 'Konec.' '' \
    4 '00:01:03,000 --> 00:01:04,000' $'K\xf9\xf2 \x9aediv\xfd (Windows-1250)' >"$work/gui/film.srt"
  mkdir -p "$work/gui/unicode"
  cp "$work/gui/film.srt" "$work/gui/unicode/Žluťoučký kůň.srt"
  # An output that exists already: the save replaces it.
  printf 'old\r\n' >"$work/gui/film.mDVD"
  cp "$work/gui/film.srt" "$work/gui-linux/film.srt"
  # The film beside the subtitles: its rate, 23.976, comes chosen in the dialog.
  cp tests/fixtures/films/r23976.mkv "$work/gui/film.mkv"
  cp tests/fixtures/films/r23976.mkv "$work/gui-linux/film.mkv"
  "$root/build/subtrak-convert" --fps film "$work/gui-linux/film.srt" 2>/dev/null
  "$root/build/subtrak-convert" --fps 23.976 -o "$work/gui-linux/film-23.976.mDVD" "$work/gui-linux/film.srt" 2>/dev/null

  start_display
  gui_log=$work/gui.log
  (cd "$work/gui" && wine_run 300 "$root/build-win/subtrak.exe") >"$work/gui.log" 2>&1 &
  local program=$!
  background_pids+=("$program")

  # Wine's first window of a session takes a while.
  press "Notice" Return
  # The test film is a second long: after the import a box says the
  # subtitles end after it.
  open_file "$(windows_path "$work/gui/film.srt")"
  confirm_import
  press "Film" Return
  save
  cmp -s "$work/gui/film.mDVD" "$work/gui-linux/film.mDVD" || gui_fail "film.mDVD differs from the Linux build's"
  mkdir -p docs
  sleep 1
  local main
  main=$(wait_window "Subtitle importer and converter" 10) || gui_fail "the main window is gone"
  # The main window with its frame, the grid filled; no time stamps, so
  # that an unchanged picture makes no change to commit.
  timeout 20 import -frame -window "$main" -strip -define png:exclude-chunks=date,time "$work/screen.png" ||
    gui_fail "no screenshot"

  import_and_save unicode "Žluťoučký kůň.srt" 23.976
  cmp -s "$work/gui/unicode/Žluťoučký kůň.mDVD" "$work/gui-linux/film-23.976.mDVD" ||
    gui_fail "Žluťoučký kůň.mDVD is missing or differs from the Linux build's"

  show_cyrillic_file
  answer_file_dialogs
  press "Subtitle importer and converter" Escape
  press "Request" Return
  local deadline=$((SECONDS + 30))
  while kill -0 "$program" 2>/dev/null; do
    ((SECONDS < deadline)) || gui_fail "subtrak.exe did not end after Exit"
    sleep 0.3
  done
  wait "$program" || fail "subtrak.exe ended with status $?"
  cp "$work/screen.png" docs/windows.png
  log "imported and saved film.srt at its film's rate and Žluťoučký kůň.srt; the same bytes as the Linux build; docs/windows.png"
}
