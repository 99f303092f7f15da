#!/usr/bin/env bash
# Installs the build in BUILD_DIR into a temporary prefix and checks the tree:
# every file in its place and nothing more, the menu entry and the AppStream
# data valid without a warning, the manual pages rendered without a warning,
# the icons of the right sizes, no path into the build or source folder left
# in the programs, and the converter reading a film through its film module
# where the build has one.
#
#   bash tests/install/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check-install.sh BUILD_DIR}")
source_dir=$(realpath "$(dirname "$0")/../..")
app_id=org.example.subtrak

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/subtrak
  bin/subtrak-convert
  share/applications/$app_id.desktop
  share/doc/subtrak/LICENSE
  share/doc/subtrak/README.md
  share/doc/subtrak/changelog
  share/doc/subtrak/copyright
  share/doc/subtrak/docs/film.md
  share/doc/subtrak/docs/fps-dialog-pl.png
  share/doc/subtrak/docs/main-window.png
  share/doc/subtrak/docs/main-window-cs.png
  share/doc/subtrak/docs/encodings.md
  share/doc/subtrak/docs/performance.md
  share/doc/subtrak/docs/robustness.md
  share/doc/subtrak/docs/windows.md
  share/icons/hicolor/128x128/apps/$app_id.png
  share/icons/hicolor/16x16/apps/$app_id.png
  share/icons/hicolor/24x24/apps/$app_id.png
  share/icons/hicolor/256x256/apps/$app_id.png
  share/icons/hicolor/32x32/apps/$app_id.png
  share/icons/hicolor/48x48/apps/$app_id.png
  share/icons/hicolor/64x64/apps/$app_id.png
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/locale/cs/LC_MESSAGES/subtrak.mo
  share/locale/en/LC_MESSAGES/subtrak.mo
  share/locale/pl/LC_MESSAGES/subtrak.mo
  share/man/man1/subtrak-convert.1
  share/man/man1/subtrak.1
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/$app_id.xml
)
# The converter's film module (Linux builds but those with sanitizers).
module=
if [[ -f $build/subtrak-film.so ]]; then
  module=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")/subtrak/modules/subtrak-film.so
  expected+=("$module")
fi
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
if ! diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(echo "$actual") >/dev/null; then
  fail "installed files differ from the expected list (< missing, > not expected):"
  diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(echo "$actual") | grep '^[<>]' >&2 || true
fi
for program in subtrak subtrak-convert; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not executable"
done

# desktop-file-validate prints its errors and warnings and may still exit 0
# on a warning: any output counts.
report=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) || true
[[ -z $report ]] || fail "desktop-file-validate: $report"

report=$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate failed"
if grep -qE '^[[:space:]]*[EW]:|error|warning' <<<"$report"; then
  fail "appstreamcli validate: $report"
fi

# The media types installed: beside the system's database, the extensions
# it lacks reach a type the menu entry names, so that "Open with" offers
# the program for them.
if command -v update-mime-database >/dev/null; then
  mime=$(mktemp -d)
  mkdir "$mime/packages"
  cp /usr/share/mime/packages/*.xml "$prefix/share/mime/packages/$app_id.xml" "$mime/packages/"
  update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database refused the media types"
  types=$(sed -n 's/^MimeType=//p' "$prefix/share/applications/$app_id.desktop")
  for extension in lrc ttml dfxp sbv aqt jss mpl2; do
    type=$(awk -F: -v glob="*.$extension" '$3 == glob { print $2; exit }' "$mime/globs2")
    [[ -n $type && ";$types" == *";$type;"* ]] || fail ".$extension is no type of the menu entry (${type:-none})"
  done
  rm -rf "$mime"
fi

for page in subtrak subtrak-convert; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null) ||
    fail "man $page.1 did not render"
  [[ -z $warnings ]] || fail "man $page.1: $warnings"
  # Every option of the program's help is described in its page.
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/$page.1" 2>/dev/null | col -b)
  # (Without a display: a window program that took --help for a file must
  # fail here, not open a window.)
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$prefix/bin/$page" --help 2>/dev/null) ||
    fail "$page --help failed"
  for option in $(grep -oE '(^|[[:space:][])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[[:space:][]//' | sort -u); do
    grep -qF -- "$option" <<<"$rendered" || fail "man $page.1 does not describe $option"
  done
done

for size in 16 24 32 48 64 128 256; do
  file -b "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size} px icon is not a ${size}x${size} PNG"
done

# The installed programs must not look for anything in the build or source
# folder: no such path in their strings, no run path into them.
for program in bin/subtrak bin/subtrak-convert $module; do
  for dir in "$build" "$source_dir"; do
    if grep -aqF "$dir" "$prefix/$program"; then
      fail "$program holds the path $dir"
    fi
  done
  if readelf -d "$prefix/$program" | grep -qE 'R(UN)?PATH'; then
    fail "$program has a run path: $(readelf -d "$prefix/$program" | grep -E 'R(UN)?PATH')"
  fi
done

# The installed converter finds its film module from where it stands.
films=$(mktemp -d)
cp "$source_dir/tests/install/film.srt" "$films/"
cp "$source_dir/tests/fixtures/films/r25.mkv" "$films/film.mkv"
printed=$("$prefix/bin/subtrak-convert" --film-rate "$films/film.srt" 2>&1) || true
[[ $printed == "$films/film.srt: film.mkv 25.000 0:00:01.0" ]] || fail "the installed converter read no film: $printed"
rm -rf "$films"

if ((failures > 0)); then
  echo "Install tree: $failures check(s) failed" >&2
  exit 1
fi
echo "Install tree: ${#expected[@]} files in place; menu entry, AppStream data and manual pages valid"
