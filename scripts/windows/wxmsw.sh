# wxWidgets for Windows (wxMSW 3.2, static, base and core only), built from
# Debian's own source package once per machine and compiler into the cache.
# ensure_wx leaves its prefix in wx_prefix and the CMake option that finds
# it in windows_cmake_options.

wx_version=3.2.2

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

# Succeeds when wxMSW is built already for the installed compiler.
wx_cached() {
  command -v "$host-g++-posix" >/dev/null && [[ -x $cache/wxmsw-$wx_version-mingw-$(toolchain_version)/bin/wx-config ]]
}

ensure_wx() {
  wx_prefix=$cache/wxmsw-$wx_version-mingw-$(toolchain_version)
  windows_cmake_options+=(-DwxWidgets_CONFIG_EXECUTABLE="$wx_prefix/bin/wx-config")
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
  ensure_deb_src || fail "no deb-src entry"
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

# wx's own catalogs of its standard dialogs' texts (Yes, No, Cancel...) in
# the languages the window program has catalogs for, compiled from the same
# source package's locale/*.po into the prefix, once: the Linux package
# takes them from Debian's wx3.2-i18n, the Windows programs carry them in
# their locale folder (scripts/windows/pack.sh).
wx_catalog_languages=(cs pl)

ensure_wx_catalogs() {
  local lang missing=()
  for lang in "${wx_catalog_languages[@]}"; do
    [[ -f $wx_prefix/share/locale/$lang/LC_MESSAGES/wxstd.mo ]] || missing+=("$lang")
  done
  ((${#missing[@]} == 0)) && return 0
  local scratch source
  scratch=$(mktemp -d "$cache/wx-po.XXXXXX")
  ensure_deb_src || fail "no deb-src entry"
  apt_update_once
  (cd "$scratch" && apt-get source -qq wxwidgets3.2 >/dev/null 2>&1) ||
    fail "apt-get source wxwidgets3.2 failed"
  source=$(find "$scratch" -maxdepth 1 -type d -name "wxwidgets3.2-$wx_version*" | head -n 1)
  [[ -n $source ]] || fail "the source package is not wxWidgets $wx_version: $(ls "$scratch")"
  for lang in "${missing[@]}"; do
    mkdir -p "$wx_prefix/share/locale/$lang/LC_MESSAGES"
    msgfmt -o "$wx_prefix/share/locale/$lang/LC_MESSAGES/wxstd.mo" "$source/locale/$lang.po" ||
      fail "wx's $lang catalog did not compile"
  done
  rm -rf "$scratch"
  log "wxMSW: catalogs ${missing[*]} made"
}
