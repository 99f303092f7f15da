# Stage 1, packages: whatever the Windows build and its tests need from
# Debian's binary packages, and a deb-src entry for the third-party
# libraries built from Debian's source packages.

packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine
  xvfb xauth xdotool xclip openbox imagemagick librsvg2-bin
  cmake ninja-build dpkg-dev zip nsis groff-base
  # The catalogs: the program's (CMake runs msgfmt) and wx's Czech and Polish.
  gettext
)

# ensure_deb_src and apt_update_once, shared with scripts/ffmpeg.sh.
# shellcheck source=../lib/deb-src.sh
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
