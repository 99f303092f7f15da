# FFmpeg's demuxers for Windows: scripts/ffmpeg.sh builds them with the same
# minimal static configuration as for Linux, from Debian's own source
# package, once per machine and compiler, into the cache beside wxMSW.
#
# ensure_ffmpeg: builds them unless cached, then gives the Windows build's
# CMake their prefix (SUBTRAK_FFMPEG_PREFIX).

ensure_ffmpeg() {
  bash scripts/ffmpeg.sh "$host"
  windows_cmake_options+=(-DSUBTRAK_FFMPEG_PREFIX="$(bash scripts/ffmpeg.sh --prefix "$host")")
}
