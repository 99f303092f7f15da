# Stage 2, third-party libraries: each is built for Windows from Debian's
# own source package, once per machine, into the cache, by a file of its
# own here that defines ensure_NAME (build unless cached, then add the CMake
# options that find it to windows_cmake_options) and NAME_cached (whether
# the cache holds it, without building). A new library is one more file
# sourced below and one call in each function.

# shellcheck source-path=SCRIPTDIR/../..
source scripts/windows/wxmsw.sh
source scripts/windows/uchardet.sh
source scripts/windows/expat.sh
source scripts/windows/ffmpeg.sh

# The options the third-party libraries give the Windows build's CMake.
windows_cmake_options=()

ensure_thirdparty() {
  ensure_wx
  ensure_wx_catalogs
  ensure_uchardet
  ensure_expat
  ensure_ffmpeg
}

# Succeeds when the libraries that take long are cached for the installed
# compiler, so that a run takes minutes rather than the better part of an
# hour. Only wxMSW does; uchardet, expat and FFmpeg build in minutes within the run.
thirdparty_cached() {
  wx_cached
}
