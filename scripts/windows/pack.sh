# Stage 5, packing: the portable zip, build-win/subtrak-VERSION-win64.zip,
# and the installer, build-win/subtrak-VERSION-win64-setup.exe, made by
# makensis from build-win/subtrak.nsi (configured by CMake from
# data/windows/subtrak.nsi.in).

# stage_locale DIR: the window program's catalogs (built by CMake in
# build-win/locale) and wx's own for its standard dialogs (ensure_wx_catalogs)
# as DIR/locale/LANGUAGE/LC_MESSAGES/*.mo, where subtrak.exe looks beside
# itself.
stage_locale() {
  local dir=$1/locale lang
  for lang in cs pl en; do
    mkdir -p "$dir/$lang/LC_MESSAGES"
    cp "build-win/locale/$lang/LC_MESSAGES/subtrak.mo" "$dir/$lang/LC_MESSAGES/"
  done
  for lang in "${wx_catalog_languages[@]}"; do
    cp "$wx_prefix/share/locale/$lang/LC_MESSAGES/wxstd.mo" "$dir/$lang/LC_MESSAGES/"
  done
}

make_zip() {
  local version zip staged=build-win/portable
  version=$(cat build-win/version.txt)
  zip=build-win/subtrak-$version-win64.zip
  rm -rf "$zip" "$staged"
  mkdir -p "$staged"
  cp build-win/subtrak.exe build-win/subtrak-convert.exe README.md "$staged/"
  [[ -f LICENSE ]] && cp LICENSE "$staged/"
  stage_locale "$staged"
  (cd "$staged" && zip -q -r -X "$root/$zip" .)
  log "package: $zip ($(du -h "$zip" | cut -f1))"
}

# text_for_windows FROM TO: a text with Windows' line ends, and a UTF-8
# byte-order mark when it is not plain ASCII, so that any Notepad shows it
# right. FROM may be - for standard input.
text_for_windows() {
  local text
  text=$(cat "$1")
  {
    LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text" && printf '\xef\xbb\xbf'
    printf '%s\n' "$text" | sed 's/$/\r/'
  } >"$2"
}

make_installer() {
  local version setup staged=build-win/installer page
  version=$(cat build-win/version.txt)
  setup=build-win/subtrak-$version-win64-setup.exe
  rm -rf "$staged" "$setup"
  mkdir -p "$staged"
  cp build-win/subtrak.exe build-win/subtrak-convert.exe "$staged/"
  stage_locale "$staged"
  text_for_windows README.md "$staged/README.txt"
  text_for_windows LICENSE "$staged/LICENSE.txt"
  # The manual pages (configured by CMake) as plain text: no escapes, no
  # overstruck bold, no hyphenation.
  for page in subtrak subtrak-convert; do
    groff -rHY=0 -man -Tascii -P-cbou "build-win/man/$page.1" | text_for_windows - "$staged/$page-manual.txt"
  done
  makensis -V2 -DFILES="$root/$staged" -DOUTFILE="$root/$setup" build-win/subtrak.nsi >"$staged.log" 2>&1 ||
    { tail -n 40 "$staged.log"; fail "makensis failed"; }
  log "installer: $setup ($(du -h "$setup" | cut -f1))"
}
