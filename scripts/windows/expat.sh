# libexpat for Windows, which the TTML importer reads XML with: built with
# mingw-w64 from Debian's own source package, patches applied (expat's CMake
# build in its expat/ folder, a static library, no tools), once per machine and toolchain, into a prefix beside wxMSW in the
# cache. Sourced by scripts/windows/thirdparty.sh; uses lib.sh's and
# packages.sh's helpers (log, fail, ensure_deb_src, apt_update_once),
# wxmsw.sh's toolchain_version and the variables host, cache and jobs.
#
# ensure_expat: builds it unless cached, then gives the Windows build's
# CMake its prefix (SUBTRAK_EXPAT_PREFIX), where
# cmake/mingw-w64-x86_64.cmake looks for it.

expat_version=2.5.0

ensure_expat() {
  local prefix=$cache/expat-$expat_version-mingw-$(toolchain_version)
  windows_cmake_options+=(-DSUBTRAK_EXPAT_PREFIX="$prefix")
  if compgen -G "$prefix/lib/*expat*.a" >/dev/null; then
    log "expat: cached in $prefix"
    return 0
  fi
  mkdir -p "$cache"
  # One build at a time per machine: a second run waits for the first.
  exec 7>"$cache/.expat-build.lock"
  flock 7
  if compgen -G "$prefix/lib/*expat*.a" >/dev/null; then
    exec 7>&-
    return 0
  fi
  log "expat: building $expat_version into $prefix"
  local started=$SECONDS scratch source
  scratch=$(mktemp -d "$cache/expat-build.XXXXXX")
  ensure_deb_src || fail "no deb-src entry"
  apt_update_once
  (cd "$scratch" && apt-get source -qq expat >/dev/null 2>&1) || fail "apt-get source expat failed"
  source=$(find "$scratch" -maxdepth 1 -type d -name "expat-$expat_version*" | head -n 1)
  [[ -n $source ]] || fail "the source package is not expat $expat_version: $(ls "$scratch")"
  (
    cd "$scratch"
    nice -n 10 cmake -S "$source/expat" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
      -DCMAKE_C_COMPILER="$host-gcc-posix" -DCMAKE_CXX_COMPILER="$host-g++-posix" \
      -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DCMAKE_INSTALL_LIBDIR=lib \
      -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
      -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >configure.log 2>&1 ||
      { tail -n 40 configure.log; exit 1; }
    # Debian's security patches test "#if XML_DTD == 1", as its own
    # (autotools) build defines it; expat's CMake defines it empty.
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' build/expat_config.h
    nice -n 10 cmake --build build -j "$jobs" >build.log 2>&1 || { tail -n 60 build.log; exit 1; }
    cmake --install build >install.log 2>&1 || { tail -n 40 install.log; exit 1; }
  ) || fail "building expat failed (logs in $scratch)"
  compgen -G "$prefix.partial/lib/*expat*.a" >/dev/null && [[ -f $prefix.partial/include/expat.h ]] ||
    fail "the expat build installed no static library and header (in $prefix.partial)"
  rm -rf "$prefix"
  mv "$prefix.partial" "$prefix"
  rm -rf "$scratch"
  exec 7>&-
  log "expat: built in $((SECONDS - started)) s"
}
