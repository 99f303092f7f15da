#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz) and runs each for SECONDS,
# side by side.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 600 s, every target)
#
# New inputs collect in build-fuzz/corpus-TARGET (kept between runs, never
# committed); the seeds are read from fuzz/seeds, tests/fixtures and the
# shared corpus beside the repository. A crash or a broken property stops a
# target and leaves the input as build-fuzz/crash-* (or leak-*, timeout-*,
# oom-*); replay it with build-fuzz/TARGET FILE. Exits non-zero when any
# target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]} > 0)) || targets=(fuzz_import fuzz_text fuzz_film)

if [[ ${SUBTRAK_SKIP_DEPS:-0} != 1 ]]; then
  bash scripts/ensure-deps.sh
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUBTRAK_FUZZ=ON -DSUBTRAK_GUI=OFF -DSUBTRAK_TESTS=OFF >/dev/null
cmake --build build-fuzz -j 2 --target "${targets[@]}"

seeds=("$root/fuzz/seeds")
for dir in "$root/tests/fixtures" "$root/../shared/corpus"; do
  [[ -d $dir ]] && seeds+=("$dir")
done

# A smaller quarantine keeps the many short-lived read buffers from costing a
# page fault each; use-after-free is still caught within 32 MB of frees.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:quarantine_size_mb=32}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

cd build-fuzz
pids=()
for target in "${targets[@]}"; do
  mkdir -p "corpus-$target"
  dict=$root/fuzz/subtitles.dict
  [[ $target == fuzz_film ]] && dict=$root/fuzz/films.dict
  ./"$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -dict="$dict" -print_final_stats=1 \
    "corpus-$target" "${seeds[@]}" >"$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$target.log")
  echo "$target: $status, ${runs:-?} runs in ${seconds} s (log: build-fuzz/$target.log)"
  if [[ $status == FAILED ]]; then
    grep -E 'ERROR|property broken|runtime error|Test unit written' "$target.log" | head -20 || true
  fi
done
exit $failed
