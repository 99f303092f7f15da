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
# Usage: scripts/windows.sh [--wx-only]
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
  xvfb xauth xdotool openbox imagemagick librsvg2-bin
  cmake ninja-build dpkg-dev zip
)

# A deb-src entry for the suites the machine already uses, in a file of its
# own, when no source entry exists yet (both the one-line and the deb822
# formats are looked at).
ensure_deb_src() {
  if grep -Eqs '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
     grep -Eqs '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources; then
    return 0
  fi
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [[ -n $codename ]] || fail "cannot tell the Debian suite from /etc/os-release"
  log "Adding a deb-src entry for $codename"
  cat >/etc/apt/sources.list.d/subtrak-deb-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt_updated=0
}

apt_updated=0
apt_update_once() {
  if ((apt_updated == 0)); then
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt_updated=1
  fi
}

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
  ensure_deb_src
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

started_all=$SECONDS
ensure_packages
ensure_wx
if [[ ${1:-} == --wx-only ]]; then
  exit 0
fi
