#!/usr/bin/env bash
# Makes the Debian package of the build in BUILD_DIR with CPack and checks it
# without installing it: its name and control fields, lintian (no error, no
# warning), and the programs of the package extracted into BUILD_DIR/deb-root
# (left there for the window test): the converter turns a fixture into the
# expected MicroDVD bytes and both programs print the version.
#
#   bash tests/install/check-package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: check-package.sh BUILD_DIR}")
here=$(realpath "$(dirname "$0")")

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=$build/subtrak_${version}_$(dpkg --print-architecture).deb
rm -f "$package"
if ! (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1; then
  cat "$build/cpack.log" >&2
  echo "FAILED: cpack -G DEB" >&2
  exit 1
fi
[[ -f $package ]] || { echo "FAILED: cpack made no $package" >&2; exit 1; }
echo "Package: $(basename "$package"), $(stat -c %s "$package") bytes"

field() { dpkg-deb -f "$package" "$1"; }
[[ $(field Package) == subtrak && $(field Version) == "$version" ]] || fail "package name or version"
[[ $(field Section) == video ]] || fail "Section is '$(field Section)', not video"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)'"
[[ $(field Description | wc -l) -ge 3 ]] || fail "Description has no extended description"
[[ $(field Recommends) == *adwaita-icon-theme* ]] || fail "Recommends '$(field Recommends)'"
# uchardet is linked in (data/debian/copyright says so), not depended on.
for library in libc6 libstdc++6 libwxgtk3.2; do
  [[ $(field Depends) == *"$library"* ]] || fail "Depends lacks $library: $(field Depends)"
done

# Lintian warns that it runs as root; that is no finding about the package.
findings=$(lintian --pedantic --display-info "$package" 2>&1 | grep -v 'root privileges' || true)
[[ -n $findings ]] && echo "$findings"
grep -qE '^[EW]:' <<<"$findings" && fail "lintian reports errors or warnings"

root=$build/deb-root
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$package" "$root"
control=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$control" "$out"' EXIT
dpkg-deb -e "$package" "$control"
(cd "$root" && md5sum --quiet -c "$control/md5sums") || fail "files differ from the package's md5sums"
[[ -f $root/usr/share/doc/subtrak/copyright ]] || fail "no usr/share/doc/subtrak/copyright"
for lang in cs pl en; do
  msgunfmt "$root/usr/share/locale/$lang/LC_MESSAGES/subtrak.mo" >/dev/null 2>&1 ||
    fail "no catalog usr/share/locale/$lang/LC_MESSAGES/subtrak.mo"
done

cp "$here/film.srt" "$out/"
if "$root/usr/bin/subtrak-convert" --fps 25 "$out/film.srt" 2>"$out/messages"; then
  cmp "$out/film.mDVD" "$here/film.mDVD" || fail "the packaged converter's film.mDVD differs from the expected bytes"
else
  fail "the packaged converter failed: $(cat "$out/messages")"
fi
# FFmpeg is in the converter's film module, which it must find in the package.
cp "$here/../fixtures/films/r25.mkv" "$out/film.mkv"
printed=$("$root/usr/bin/subtrak-convert" --film-rate "$out/film.srt" 2>&1) || true
[[ $printed == "$out/film.srt: film.mkv 25.000 0:00:01.0" ]] || fail "the packaged converter read no film: $printed"
# The converter speaks English for scripts whatever the user's language, and
# writes numbers the C way.
printed=$(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 SUBTRAK_LANG=cs "$root/usr/bin/subtrak-convert" --film-rate "$out/film.srt" 2>&1) || true
[[ $printed == "$out/film.srt: film.mkv 25.000 0:00:01.0" ]] || fail "the packaged converter in Czech printed: $printed"
for program in subtrak-convert subtrak; do
  printed=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$root/usr/bin/$program" --version 2>&1) || true
  [[ $printed == "$program $version" ]] || fail "$program --version printed '$printed'"
done

if ((failures > 0)); then
  echo "Debian package: $failures check(s) failed" >&2
  exit 1
fi
echo "Debian package: fields, lintian, contents, converter and versions checked"
