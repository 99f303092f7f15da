# Sourced by the scripts that build a library from Debian's own source
# package: apt_update_once and ensure_deb_src. Needs bash; sets no options
# of its caller.

apt_updated=${apt_updated:-0}

# apt-get update, at most once per run (and again after a source entry was
# added).
apt_update_once() {
  if ((apt_updated == 0)); then
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    apt_updated=1
  fi
}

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
  if [[ -z $codename ]]; then
    printf 'deb-src: cannot tell the Debian suite from /etc/os-release\n' >&2
    return 1
  fi
  printf '== Adding a deb-src entry for %s\n' "$codename"
  cat >/etc/apt/sources.list.d/subtrak-deb-src.sources <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt_updated=0
}
