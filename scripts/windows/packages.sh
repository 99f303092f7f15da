# Stage 1, packages: whatever the Windows build and its tests need from
# Debian's binary packages, and a deb-src entry for the third-party
# libraries built from Debian's source packages.

packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  wine64 wine
  xvfb xauth xdotool xclip openbox imagemagick librsvg2-bin
  cmake ninja-build dpkg-dev zip nsis groff-base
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
  cat >/etc/apt/sources.list.d/subtrak-deb-src.sources <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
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
