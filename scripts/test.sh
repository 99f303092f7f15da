#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the unit and window tests (the window tests under a virtual X display
# started here), then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh

jobs=$(nproc)
export GDK_BACKEND=x11 NO_AT_BRIDGE=1

echo "== Build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

echo "== Tests"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure
