#!/usr/bin/env bash
# Builds subtrak.exe and subtrak-convert.exe for 64-bit Windows with
# mingw-w64 and tests them under Wine, headless. One file per stage in
# scripts/windows/, sharing the helpers of scripts/windows/lib.sh:
#   1. packages.sh: installs what is missing from Debian's packages;
#   2. thirdparty.sh: builds the libraries for Windows (wxMSW, static) from
#      Debian's own source packages, once per machine, into /var/cache/subtrak;
#   3. build.sh: builds this tree for Windows in build-win (and for Linux in
#      build, for the comparisons);
#   4. wine-tests.sh: runs the unit tests under Wine, converts every fixture
#      and corpus file, and a season's folder with films, with both builds
#      and compares the outputs byte for byte, drives the window program
#      under Wine on a virtual display (display.sh) through imports, saves
#      and "Convert many files", and keeps screenshots;
#   5. pack.sh: packs subtrak-VERSION-win64.zip, the portable form, and
#      makes the installer subtrak-VERSION-win64-setup.exe with NSIS;
#   6. installer-tests.sh: installs, checks, starts, upgrades and uninstalls
#      it under Wine in a fresh prefix, per machine and per user.
# Usage: scripts/windows.sh [--wx-only | --cached]
#   --wx-only  stop once the libraries are built (stages 1 and 2)
#   --cached   build nothing: exit 0 when the libraries are cached already
# Environment: SUBTRAK_WX_CACHE (default /var/cache/subtrak) holds the
# libraries and the Wine prefix.
# shellcheck source-path=SCRIPTDIR/..
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/windows/lib.sh
source scripts/windows/packages.sh
source scripts/windows/thirdparty.sh
source scripts/windows/build.sh
source scripts/windows/display.sh
source scripts/windows/wine-tests.sh
source scripts/windows/pack.sh
source scripts/windows/installer-tests.sh
trap cleanup EXIT

if [[ ${1:-} == --cached ]]; then
  thirdparty_cached
  exit
fi
started_all=$SECONDS
ensure_packages
ensure_thirdparty
if [[ ${1:-} == --wx-only ]]; then
  exit 0
fi
work=$(mktemp -d /tmp/subtrak-windows.XXXXXX)
build_windows
build_linux
ensure_wine_prefix
run_unit_tests
compare_conversions
compare_season_conversions
drive_window_program
drive_batch_window
make_zip
make_installer
test_installer
log "windows.sh took $((SECONDS - started_all)) s"
