#!/usr/bin/env bash
# Installs what is missing, builds the window program and starts it; the
# arguments go to the program (a subtitle file to open, --help, --version).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target subtrak subtrak-convert
exec ./build/subtrak "$@"
