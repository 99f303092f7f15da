# Stage 5, packing: the portable zip, build-win/subtrak-VERSION-win64.zip,
# and the installer, build-win/subtrak-VERSION-win64-setup.exe, made by
# makensis from build-win/subtrak.nsi (configured by CMake from
# data/windows/subtrak.nsi.in).

make_zip() {
  local version zip
  version=$(cat build-win/version.txt)
  zip=build-win/subtrak-$version-win64.zip
  rm -f "$zip"
  local files=(build-win/subtrak.exe build-win/subtrak-convert.exe README.md)
  [[ -f LICENSE ]] && files+=(LICENSE)
  zip -q -j -X "$zip" "${files[@]}"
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
