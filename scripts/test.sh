#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# the unit and window tests (the window tests under a virtual X display
# started here); the install tree; the Debian package, checked without
# installing it, and its window program driven through an import and a save
# under a virtual desktop; then the unit tests and the window tests of the
# main window, the frame-rate dialog and "Convert many files" built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the runs over many files
# (two at once among them) built with ThreadSanitizer, then each fuzz target
# for 30 seconds.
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

echo "== Install tree"
bash tests/install/check-install.sh build

echo "== Debian package"
bash tests/install/check-package.sh build

echo "== Window program from the package"
bash tests/install/window-e2e.sh build/deb-root

# The core, the window program and their tests again with AddressSanitizer
# and UndefinedBehaviorSanitizer; the first report fails the run. The window
# tests run for the main window, the frame-rate dialog and "Convert many
# files" (its report saved and copied); leaks inside GTK and the libraries
# below it are suppressed by name (tests/window/lsan-gtk.supp), none of ours.
echo "== Sanitizer tests"
started=$SECONDS
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUBTRAK_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
LSAN_OPTIONS=suppressions=$PWD/tests/window/lsan-gtk.supp:print_suppressions=0 \
  ctest --test-dir build-asan --output-on-failure -R '^unit$'
LSAN_OPTIONS=suppressions=$PWD/tests/window/lsan-gtk.supp:print_suppressions=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" build-asan/subtrak_window_tests \
  --gtest_filter='MainFormTest.*:MainFormClosingTest.*:FpsForm*:BatchFormTest.*'
unset ASAN_OPTIONS UBSAN_OPTIONS
echo "Sanitizer tests took $((SECONDS - started)) s"

# The runs over many files with ThreadSanitizer: two runs at once share
# nothing, and the race detector says so. Core only, the batch tests only.
echo "== Thread sanitizer tests"
started=$SECONDS
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUBTRAK_TSAN=ON -DSUBTRAK_GUI=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target subtrak_batch_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/subtrak_batch_tests
echo "Thread sanitizer tests took $((SECONDS - started)) s"

# A short fuzzing round; scripts/fuzz.sh SECONDS runs longer ones.
echo "== Fuzzing"
started=$SECONDS
SUBTRAK_SKIP_DEPS=1 bash scripts/fuzz.sh 30
echo "Fuzzing took $((SECONDS - started)) s"
