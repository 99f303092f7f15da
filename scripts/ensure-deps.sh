#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine does not have yet. Quick when everything is there already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  # FFmpeg's demuxers are built from Debian's source package (below).
  make xz-utils
  libwxgtk3.2-dev
  # The guess of the texts' encoding for display.
  libuchardet-dev
  # XML for the TTML importer.
  libexpat1-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  # A CJK font, so that the grid's rows are fitted to Hangul and Han as drawn.
  fonts-wqy-microhei
  clang-14 libclang-rt-14-dev
  # Icons for GTK's file dialog, also when run from the build folder (the
  # SVG loader draws the scalable ones).
  adwaita-icon-theme librsvg2-common
  # The install tree and the Debian package: icons rendered from the SVG,
  # the menu entry, AppStream and manual page checks, the package and its
  # checks.
  librsvg2-bin desktop-file-utils appstream man-db groff-base
  dpkg-dev lintian file binutils
  # Driving the installed window program as a person would.
  openbox xdotool x11-utils imagemagick
  # The window program's catalogs (msgfmt, xgettext, msgcmp) and the Czech
  # and Polish locales the window tests run under.
  gettext locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locales of the window's languages, for its tests: generated once.
for locale in cs_CZ pl_PL; do
  if ! locale -a 2>/dev/null | grep -qx "$locale.utf8"; then
    localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done

# FFmpeg's demuxing libraries, static and minimal, built once per machine.
bash "$(dirname "$0")/ffmpeg.sh" linux
