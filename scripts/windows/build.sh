# Stage 3, builds: this tree for Windows in build-win, and for Linux in build
# (the same configuration as scripts/test.sh) for the comparisons.

build_windows() {
  log "Build for Windows (build-win)"
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    "${windows_cmake_options[@]}" \
    -DSUBTRAK_GTEST_SOURCE=/usr/src/googletest >/dev/null
  nice -n 10 cmake --build build-win -j "$jobs" --target subtrak subtrak-convert subtrak_tests
}

build_linux() {
  log "Build for Linux (build): subtrak-convert"
  bash scripts/ensure-deps.sh
  if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  nice -n 10 cmake --build build -j "$jobs" --target subtrak-convert
}
