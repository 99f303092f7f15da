# uchardet for Windows: built with mingw-w64 from Debian's own source package
# (CMake, a static library, no command-line tool), once per machine and
# toolchain, into a prefix beside wxMSW in the cache. Sourced by
# scripts/windows/thirdparty.sh; uses lib.sh's and packages.sh's helpers (log,
# fail, ensure_deb_src, apt_update_once), wxmsw.sh's toolchain_version and
# the variables host, cache and jobs.
#
# ensure_uchardet: builds it unless cached, then gives the Windows build's
# CMake its prefix (SUBTRAK_UCHARDET_PREFIX), where
# cmake/mingw-w64-x86_64.cmake looks for it.

uchardet_version=0.0.7

ensure_uchardet() {
  local prefix=$cache/uchardet-$uchardet_version-mingw-$(toolchain_version)
  windows_cmake_options+=(-DSUBTRAK_UCHARDET_PREFIX="$prefix")
  if [[ -f $prefix/lib/libuchardet.a ]]; then
    log "uchardet: cached in $prefix"
    return 0
  fi
  mkdir -p "$cache"
  # One build at a time per machine: a second run waits for the first.
  exec 7>"$cache/.uchardet-build.lock"
  flock 7
  if [[ -f $prefix/lib/libuchardet.a ]]; then
    exec 7>&-
    return 0
  fi
  log "uchardet: building $uchardet_version into $prefix"
  local started=$SECONDS scratch source
  scratch=$(mktemp -d "$cache/uchardet-build.XXXXXX")
  ensure_deb_src || fail "no deb-src entry"
  apt_update_once
  (cd "$scratch" && apt-get source -qq uchardet >/dev/null 2>&1) || fail "apt-get source uchardet failed"
  source=$(find "$scratch" -maxdepth 1 -type d -name "uchardet-$uchardet_version*" | head -n 1)
  [[ -n $source ]] || fail "the source package is not uchardet $uchardet_version: $(ls "$scratch")"
  (
    cd "$scratch"
    nice -n 10 cmake -S "$source" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
      -DCMAKE_C_COMPILER="$host-gcc-posix" -DCMAKE_CXX_COMPILER="$host-g++-posix" \
      -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DCMAKE_INSTALL_LIBDIR=lib \
      -DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF >configure.log 2>&1 ||
      { tail -n 40 configure.log; exit 1; }
    nice -n 10 cmake --build build -j "$jobs" >build.log 2>&1 || { tail -n 60 build.log; exit 1; }
    cmake --install build >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
  ) || fail "building uchardet failed (logs in $scratch)"
  [[ -f $prefix.partial/lib/libuchardet.a && -f $prefix.partial/include/uchardet/uchardet.h ]] ||
    fail "the uchardet build installed no static library and header (in $prefix.partial)"
  rm -rf "$prefix"
  mv "$prefix.partial" "$prefix"
  rm -rf "$scratch"
  exec 7>&-
  log "uchardet: built in $((SECONDS - started)) s"
}
