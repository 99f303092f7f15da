#!/usr/bin/env bash
# Builds FFmpeg's demuxing libraries (libavformat, libavcodec, libavutil),
# static and minimal, from Debian's own source package, once per machine and
# compiler, into /var/cache/subtrak/ffmpeg-HOST:
#   scripts/ffmpeg.sh linux                 for this machine (the set-up
#                                           commands run it)
#   scripts/ffmpeg.sh x86_64-w64-mingw32    for 64-bit Windows (windows.sh)
#   scripts/ffmpeg.sh --cached HOST         exits 0 when that build is ready
#   scripts/ffmpeg.sh --prefix HOST         prints where it is (or will be)
# Only what is compiled in can be parsed: no decoder, no network, no
# external library, and only the demuxers of the films subtrak reads. The
# same configuration serves both hosts. FFmpeg is LGPL: this script is how
# a user rebuilds it (change the source, delete the prefix, run it again)
# before relinking subtrak against it.
# Environment: SUBTRAK_CACHE (default /var/cache/subtrak).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=lib/deb-src.sh
source scripts/lib/deb-src.sh

cache=${SUBTRAK_CACHE:-${SUBTRAK_WX_CACHE:-/var/cache/subtrak}}
jobs=$(nproc)

log() { printf '== %s\n' "$*"; }
fail() { printf 'ffmpeg.sh: %s\n' "$*" >&2; exit 1; }

mode=build
case ${1:-} in
  --cached | --prefix) mode=${1#--}; shift ;;
esac
host=${1:-}

options=(
  --disable-everything
  --enable-demuxer=matroska,mov,avi,asf,mpegps,mpegts,flv,ogg
  # An MPEG program stream (.vob, .mpg) names no codec for its video and
  # tells its rate only in the video's own sequence header: FFmpeg tells
  # MPEG-1/2 video by the raw stream's probe (only a probe here: the format
  # whitelist never lets it open a file) and reads the header with the parser.
  --enable-demuxer=mpegvideo
  --enable-parser=mpegvideo
  --enable-protocol=file
  --disable-network --disable-autodetect --disable-programs --disable-doc --disable-x86asm
  --disable-avdevice --disable-avfilter --disable-swscale --disable-swresample --disable-postproc
  --enable-static --disable-shared --disable-debug
)
case $host in
  linux)
    cc=gcc
    ;;
  x86_64-w64-mingw32)
    cc=$host-gcc-posix
    options+=(--enable-cross-compile --target-os=mingw32 --arch=x86_64
              --cross-prefix="$host-" --cc="$cc")
    ;;
  *) fail "usage: scripts/ffmpeg.sh [--cached | --prefix] linux|x86_64-w64-mingw32" ;;
esac

prefix=$cache/ffmpeg-$host
# What the cached build was made from: a different compiler or configuration
# builds again.
identity=$( { "$cc" -dumpfullversion 2>/dev/null || echo none; printf '%s\n' "${options[@]}"; } | sha256sum | cut -c1-16)

is_cached() {
  [[ -f $prefix/.subtrak-ffmpeg ]] && [[ $(sed -n 's/^identity //p' "$prefix/.subtrak-ffmpeg") == "$identity" ]]
}

case $mode in
  prefix) echo "$prefix"; exit 0 ;;
  cached) is_cached; exit ;;
esac

if is_cached; then
  log "FFmpeg ($host): cached in $prefix"
  exit 0
fi
mkdir -p "$cache"
# One build per host at a time per machine: a second run waits for the first.
exec 9>"$cache/.ffmpeg-$host.lock"
flock 9
if is_cached; then
  exit 0
fi
log "FFmpeg ($host): building the demuxers into $prefix (a few minutes)"
started=$SECONDS
scratch=$(mktemp -d "$cache/ffmpeg-build.XXXXXX")
ensure_deb_src || fail "no deb-src entry"
apt_update_once
(cd "$scratch" && apt-get source -qq ffmpeg >"$scratch/source.log" 2>&1) ||
  { tail -n 20 "$scratch/source.log" >&2; fail "apt-get source ffmpeg failed (in $scratch)"; }
source=$(find "$scratch" -mindepth 1 -maxdepth 1 -type d -name 'ffmpeg-[0-9]*' | head -n 1)
[[ -n $source && -x $source/configure ]] || fail "no FFmpeg source in $(ls "$scratch")"
version=$(cd "$source" && dpkg-parsechangelog -S Version)
mkdir "$scratch/build"
rm -rf "$prefix.partial"
(
  cd "$scratch/build"
  nice -n 10 "$source/configure" --prefix="$prefix.partial" "${options[@]}" >configure.log 2>&1 ||
    { tail -n 40 configure.log; tail -n 40 ffbuild/config.log 2>/dev/null; exit 1; }
  nice -n 10 make -j "$jobs" >make.log 2>&1 || { tail -n 60 make.log; exit 1; }
  make install >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
) || fail "building FFmpeg failed (logs in $scratch/build)"
# The pkg-config files carry the prefix; point them at the final place.
sed -i "s|$prefix.partial|$prefix|g" "$prefix.partial"/lib/pkgconfig/*.pc
{
  echo "identity $identity"
  echo "source ffmpeg $version (Debian)"
  echo "compiler $cc $("$cc" -dumpfullversion)"
  echo "configure ${options[*]}"
} >"$prefix.partial/.subtrak-ffmpeg"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
rm -rf "$scratch"
exec 9>&-
log "FFmpeg ($host): $version built in $((SECONDS - started)) s"
