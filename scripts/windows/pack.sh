# Stage 5, packing: the portable zip, build-win/subtrak-VERSION-win64.zip.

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
