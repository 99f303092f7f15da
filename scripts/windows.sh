#!/usr/bin/env bash
# Builds subtrak.exe and subtrak-convert.exe for 64-bit Windows with
# mingw-w64 and tests them under Wine, headless:
#   1. installs what is missing from Debian's packages;
#   2. builds wxWidgets for Windows (wxMSW, static) from Debian's own source
#      package, once per machine, into /var/cache/subtrak;
#   3. builds this tree for Windows in build-win (and for Linux in build, for
#      the comparisons);
#   4. runs the unit tests under Wine, converts every fixture and corpus file
#      with both builds and compares the outputs byte for byte, drives the
#      window program under Wine on a virtual display through an import and a
#      save, and keeps a screenshot as docs/windows.png;
#   5. packs subtrak-VERSION-win64.zip.
# Usage: scripts/windows.sh [--wx-only | --cached]
# Environment: SUBTRAK_WX_CACHE (default /var/cache/subtrak) holds wxMSW and
# the Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

host=x86_64-w64-mingw32
cache=${SUBTRAK_WX_CACHE:-/var/cache/subtrak}
wx_version=3.2.2
jobs=$(nproc)

log() { printf '== %s\n' "$*"; }
fail() { printf 'windows.sh: %s\n' "$*" >&2; exit 1; }

# ---------------------------------------------------------------------------
# 1. Packages
packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine
  xvfb xauth xdotool xclip openbox imagemagick librsvg2-bin
  cmake ninja-build dpkg-dev zip
)

# ensure_deb_src and apt_update_once, shared with scripts/ffmpeg.sh.
# shellcheck source=lib/deb-src.sh
source scripts/lib/deb-src.sh

ensure_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]} > 0)); then
    log "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_update_once
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# ---------------------------------------------------------------------------
# 2. wxMSW, built once per machine and toolchain
toolchain_version() {
  "$host-g++-posix" -dumpfullversion
}

wx_configure_options=(
  --host="$host" CC="$host-gcc-posix" CXX="$host-g++-posix"
  --disable-shared --with-msw
  --without-libpng --without-libjpeg --without-libtiff --without-expat
  --disable-xrc --disable-html --disable-webview --disable-mediactrl --disable-stc
  --disable-aui --disable-propgrid --disable-ribbon --disable-richtext
  --without-opengl --with-zlib=sys --without-liblzma --disable-svg
)

ensure_wx() {
  wx_prefix=$cache/wxmsw-$wx_version-mingw-$(toolchain_version)
  if [[ -x $wx_prefix/bin/wx-config ]]; then
    log "wxMSW: cached in $wx_prefix"
    return 0
  fi
  mkdir -p "$cache"
  # One build at a time per machine: a second run waits for the first.
  exec 9>"$cache/.wx-build.lock"
  flock 9
  if [[ -x $wx_prefix/bin/wx-config ]]; then
    exec 9>&-
    return 0
  fi
  log "wxMSW: building $wx_version into $wx_prefix (about 15 minutes on 2 cores)"
  local started=$SECONDS scratch
  scratch=$(mktemp -d "$cache/wx-build.XXXXXX")
  ensure_deb_src || fail "no deb-src entry"
  apt_update_once
  (cd "$scratch" && apt-get source -qq wxwidgets3.2 >/dev/null 2>&1) ||
    fail "apt-get source wxwidgets3.2 failed"
  local source
  source=$(find "$scratch" -maxdepth 1 -type d -name "wxwidgets3.2-$wx_version*" | head -n 1)
  [[ -n $source ]] || fail "the source package is not wxWidgets $wx_version: $(ls "$scratch")"
  mkdir "$scratch/build"
  (
    cd "$scratch/build"
    nice -n 10 "$source/configure" --prefix="$wx_prefix.partial" "${wx_configure_options[@]}" >configure.log 2>&1 ||
      { tail -n 40 configure.log; exit 1; }
    nice -n 10 make -j "$jobs" >make.log 2>&1 || { tail -n 60 make.log; exit 1; }
    make install >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
  ) || fail "building wxMSW failed (logs in $scratch/build)"
  # wx-config carries its prefix; point it at the final place before moving.
  sed -i "s|$wx_prefix.partial|$wx_prefix|g" "$wx_prefix.partial/bin/wx-config" \
    "$wx_prefix.partial"/lib/wx/config/*
  rm -rf "$wx_prefix"
  mv "$wx_prefix.partial" "$wx_prefix"
  rm -rf "$scratch"
  exec 9>&-
  log "wxMSW: built in $((SECONDS - started)) s"
}

# ---------------------------------------------------------------------------
# 3. Builds: this tree for Windows in build-win, and for Linux in build (the
# same configuration as scripts/test.sh) for the comparisons.
build_windows() {
  log "Build for Windows (build-win)"
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config" \
    -DSUBTRAK_FFMPEG_PREFIX="$(bash scripts/ffmpeg.sh --prefix "$host")" \
    -DSUBTRAK_GTEST_SOURCE=/usr/src/googletest >/dev/null
  nice -n 10 cmake --build build-win -j "$jobs" --target subtrak subtrak-convert subtrak_tests
}

build_linux() {
  log "Build for Linux (build): subtrak-convert"
  bash scripts/ensure-deps.sh
  if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  nice -n 10 cmake --build build -j "$jobs" --target subtrak-convert
}

# ---------------------------------------------------------------------------
# 4. Wine: headless, quiet, and never waited on without a limit. The prefix
# lives in the cache, so that its first start (some 40 s) happens once.
export WINEDEBUG=-all WINEARCH=win64
# No prompts to install Mono or Gecko, which nobody would answer.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Names outside ASCII pass between Linux and Wine as UTF-8.
export LC_ALL=C.UTF-8

# wine_run SECONDS PROGRAM ARGS...: the program under Wine, ended after
# SECONDS (and killed 10 s later should it not end).
wine_run() {
  local limit=$1
  shift
  timeout --kill-after=10 "$limit" wine "$@"
}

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

# Ends what this run started: the virtual display, the window manager and
# the Wine server of our prefix.
background_pids=()
cleanup() {
  local pid
  for pid in "${background_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [[ -n ${WINEPREFIX:-} ]]; then
    timeout 20 wineserver -k 2>/dev/null || true
  fi
  if [[ -n ${work:-} ]]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# ---------------------------------------------------------------------------
# 5. Tests
run_unit_tests() {
  log "Unit tests under Wine"
  local status=0
  (cd build-win && DISPLAY= wine_run 900 ./subtrak_tests.exe) >"$work/unit.log" 2>&1 || status=$?
  sed -i 's/\r$//' "$work/unit.log"
  # The summary, and each skipped test with its reason.
  grep -E '^\[ *(PASSED|FAILED) *\]' "$work/unit.log" || true
  awk '/^\[ RUN/ { test = $4 } /: Skipped$/ { getline reason; print "skipped: " test ": " reason }' "$work/unit.log"
  if ((status != 0)); then
    grep -B2 -A12 'Failure$' "$work/unit.log" | head -n 80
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

  local mode status
  for mode in convert table stdout; do
    local options=(--fps 25)
    [[ $mode == convert ]] || options+=("--$mode")
    status=0
    (cd "$work/linux" && "$root/build/subtrak-convert" "${options[@]}" "${files[@]}") \
      >"$work/linux.$mode.out" 2>"$work/linux.$mode.err" || status=$?
    echo "$status" >"$work/linux.$mode.status"
    status=0
    (cd "$work/windows" && wine_run 600 "$root/build-win/subtrak-convert.exe" "${options[@]}" "${files[@]}") \
      >"$work/windows.$mode.out" 2>"$work/windows.$mode.err" || status=$?
    echo "$status" >"$work/windows.$mode.status"
    # Messages are text, with Windows' line ends there.
    sed -i 's/\r$//' "$work/windows.$mode.err"
    local what
    for what in status out err; do
      cmp -s "$work/linux.$mode.$what" "$work/windows.$mode.$what" || {
        diff <(head -c 4000 "$work/linux.$mode.$what") <(head -c 4000 "$work/windows.$mode.$what") | head -n 20
        fail "--$mode: the $what differs between Linux and Windows"
      }
    done
  done
  local written=0 file
  while IFS= read -r file; do
    cmp -s "$work/linux/$file" "$work/windows/$file" || fail "$file differs between Linux and Windows"
    written=$((written + 1))
  done < <(cd "$work/linux" && find . -type f -name '*.mDVD' | sed 's|^\./||')
  local windows_written
  windows_written=$(cd "$work/windows" && find . -type f -name '*.mDVD' | wc -l)
  ((written == windows_written)) || fail "Linux wrote $written .mDVD files, Windows $windows_written"
  log "the same bytes: $written written files, --table, --stdout, messages, status $(cat "$work/linux.convert.status")"
}

# ---------------------------------------------------------------------------
# 6. The window program under Wine on a virtual display, driven as a person
# would: the notice, Import, the file name typed, Yes, the rate, Save.

# wait_window TITLE SECONDS: the id of the visible window of that title.
wait_window() {
  local deadline=$((SECONDS + $2)) id
  while ((SECONDS < deadline)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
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

gui_fail() {
  timeout 20 import -window root "$root/build-win/failure.png" 2>/dev/null || true
  tail -n 20 "$work/gui.log" >&2 || true
  fail "window run: $* (screen in build-win/failure.png)"
}

start_display() {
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
  sleep 1
}

# import_and_save FOLDER NAME [RATE]: one import of $work/gui/FOLDER/NAME
# and its save. An ASCII name is typed; xdotool's other characters do not
# reach Wine, so any other name is pasted from the X clipboard instead. The
# frame-rate dialog's choice is taken (the rate of the film beside the
# subtitles), or RATE typed as a free value.
import_and_save() {
  local path="Z:${work//\//\\}\\gui" name=$2 rate=${3:-} id
  [[ $1 == . ]] || path+="\\$1"
  path+="\\$name"
  click "Subtitle importer and converter" 38 19  # Import
  id=$(wait_window "Open" 60) || gui_fail "no Open dialog"
  timeout 10 xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
  # The name field holds the last file's name: typed over.
  timeout 10 xdotool key ctrl+a
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$path"; then
    timeout 60 xdotool type --delay 30 "$path" || gui_fail "typing the name failed"
  else
    printf "%s" "$path" | timeout 60 xclip -selection clipboard -loops 5 2>/dev/null &
    local clip=$!
    sleep 0.5
    timeout 10 xdotool key ctrl+v
    sleep 0.5
    kill "$clip" 2>/dev/null || true
  fi
  timeout 10 xdotool key Return
  press "Confirmation" Return
  if [[ -n $rate ]]; then
    # Off "Use only standard rates", on to the free entry, the rate over
    # its text.
    press "Enter correct FPS" alt+u
    sleep 0.3
    timeout 10 xdotool key Tab ctrl+a
    timeout 30 xdotool type --delay 30 "$rate"
  fi
  press "Enter correct FPS" Return
  # "&Save" is enabled once the import succeeded.
  sleep 1
  click "Subtitle importer and converter" 104 19  # Save
  press "Successful" Return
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
  (cd "$work/gui" && wine_run 300 "$root/build-win/subtrak.exe") >"$work/gui.log" 2>&1 &
  local program=$!
  background_pids+=("$program")

  # Wine's first window of a session takes a while.
  press "Notice" Return
  import_and_save . film.srt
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

  press "Subtitle importer and converter" Escape
  press "Invocation" Return
  local deadline=$((SECONDS + 30))
  while kill -0 "$program" 2>/dev/null; do
    ((SECONDS < deadline)) || gui_fail "subtrak.exe did not end after Exit"
    sleep 0.3
  done
  wait "$program" || fail "subtrak.exe ended with status $?"
  cp "$work/screen.png" docs/windows.png
  log "imported and saved film.srt at its film's rate and Žluťoučký kůň.srt; the same bytes as the Linux build; docs/windows.png"
}

# ---------------------------------------------------------------------------
# 7. The package
make_zip() {
  local version zip
  version=$(cat build-win/version.txt)
  zip=build-win/subtrak-$version-win64.zip
  rm -f "$zip"
  local files=(build-win/subtrak.exe build-win/subtrak-convert.exe README.md)
  [[ -f LICENSE ]] && files+=(LICENSE)
  zip -q -j -X "$zip" "${files[@]}"
  log "package: $zip ($(du -h "$zip" | cut -f1))"
}

# --cached: succeeds when wxMSW is built already for the installed compiler,
# so that a run takes minutes rather than the better part of an hour.
if [[ ${1:-} == --cached ]]; then
  command -v "$host-g++-posix" >/dev/null && [[ -x $cache/wxmsw-$wx_version-mingw-$(toolchain_version)/bin/wx-config ]]
  exit
fi
started_all=$SECONDS
ensure_packages
ensure_wx
bash scripts/ffmpeg.sh "$host"  # FFmpeg's demuxers for Windows, cached beside wxMSW
if [[ ${1:-} == --wx-only ]]; then
  exit 0
fi
work=$(mktemp -d /tmp/subtrak-windows.XXXXXX)
build_windows
build_linux
ensure_wine_prefix
run_unit_tests
compare_conversions
drive_window_program
make_zip
log "windows.sh took $((SECONDS - started_all)) s"
