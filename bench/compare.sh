#!/usr/bin/env bash
# Whole-process comparison: subtrak-convert against the converters to
# MicroDVD that Debian packages, on the same inputs, in one run.
#
#   bash bench/compare.sh          the goals, then every input against the peers
#   bash bench/compare.sh goals    the goals only
#
# Goals, each a ratio of median wall times measured by bench/interleave.py,
# which runs the commands of a comparison in turns (a busy spell of the
# machine falls on all of them alike), GOAL_REPEATS times (default 3) for
# GOAL_RUNS rounds each (default 200):
#   start-up     subtrak-convert --help against cat /dev/null: within 1.3x
#   conversion   subtrak-convert --fps 25 -o OUT on the 2500-subtitle SubRip
#                file (OUT there from the run before, as when a file is
#                converted again) against cat of the file: within 2x
#   to SubRip    subtrak-convert --fps 25 --to srt -o OUT on the same file
#                against cat of the file: within 2x
#   writers      core_bench's SubRip and WebVTT writers against its MicroDVD
#                writer on the table of that file (GOAL_REPEATS repetitions of
#                Google Benchmark's own timing): each within 1.2x
#   subs         the same conversion against subs (SUBS_RUNS rounds, default
#                20): subs at least 10x slower
#   window       when the build has the window program and xvfb-run is
#                there: window_timing --start-up WINDOW_RUNS (default 15),
#                start-up to the main window shown beside an empty wxFrame's;
#                the goal, no slower than before, is judged against the same
#                figure of an older build (docs/performance.md)
# A table of the ratios of every repeat, their spread and whether each goal
# was met in every repeat ends this part ($RESULTS/goals.md).
#
# Inputs (bench/gen_inputs): for each input format a file of 2500
# subtitles, a 20 MB SubRip file, and UTF-16 twins of both SubRip files,
# written into a temporary folder that is removed at the end. For every file, hyperfine measures in one
# invocation subtrak-convert, `cat FILE` (the floor: a process that only reads
# the file) and each peer that converts that format; /usr/bin/time -v gives
# the peak memory of one run of each. Peers:
#   mplayer  -dumpmicrodvdsub, fed a 25 fps raw-video stream from /dev/zero
#   subs     from libsubtitles-perl: subs -c mdvd -r 25 -o OUT IN
#   aeidon   Gaupol's library (python3-aeidon): open, save as MicroDVD at 25 fps
# A peer takes part for a file when a trial run exits 0 and writes a
# non-empty MicroDVD file. On the 20 MB files aeidon is left out: it takes
# minutes there.
#
# Environment: BUILD (build folder, default build-bench; configured and built
# when needed), RUNS (default 20), LARGE_RUNS (default 5), WARMUP (default 3),
# RESULTS (where the hyperfine JSON and the tables go; default
# $BUILD/compare), ONLY (names of the inputs to measure, separated by blanks;
# default all). Missing tools are installed from Debian's packages.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-20}
LARGE_RUNS=${LARGE_RUNS:-5}
WARMUP=${WARMUP:-3}
RESULTS=${RESULTS:-$BUILD/compare}
PYTHON=/usr/bin/python3  # the interpreter Debian's python3-aeidon is for

# --- Tools ---------------------------------------------------------------
missing=()
command -v subs >/dev/null || missing+=(libsubtitles-perl)
[ -x "$PYTHON" ] || missing+=(python3)
if [ "${1:-}" != goals ]; then
    command -v hyperfine >/dev/null || missing+=(hyperfine)
    command -v mplayer >/dev/null || missing+=(mplayer)
    [ -x /usr/bin/time ] || missing+=(time)
    { [ -x "$PYTHON" ] && "$PYTHON" -c 'import aeidon' 2>/dev/null; } || missing+=(python3-aeidon)
fi
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
if ((${#missing[@]})); then
    echo "Installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# --- Build ---------------------------------------------------------------
if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUBTRAK_BENCH=ON >&2
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$BUILD/CMakeCache.txt"; then
    echo "warning: $BUILD is not a Release build; its timings mean little" >&2
fi
targets=(subtrak-convert gen_inputs core_bench)
WINDOW_TIMING=
if ninja -C "$BUILD" -t targets all 2>/dev/null | grep -q '^window_timing:'; then
    targets+=(window_timing)
    WINDOW_TIMING=$BUILD/window_timing
fi
ninja -C "$BUILD" -j2 "${targets[@]}" >&2
CONVERT=$BUILD/subtrak-convert

# --- Inputs and peers ----------------------------------------------------
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/out" "$WORK/cwd" "$RESULTS"
"$BUILD/gen_inputs" "$WORK/in" >"$WORK/inputs.tsv"

# --- Goals ---------------------------------------------------------------
GOAL_RUNS=${GOAL_RUNS:-200}
GOAL_REPEATS=${GOAL_REPEATS:-3}
SUBS_RUNS=${SUBS_RUNS:-20}
WINDOW_RUNS=${WINDOW_RUNS:-15}
srt=$(awk -F'\t' '$1 == "subrip" { print $4 }' "$WORK/inputs.tsv")
convert_srt="$CONVERT --fps 25 -o $WORK/out/goal.mDVD $srt"
interleave() {
    "$PYTHON" "$ROOT/bench/interleave.py" --repeats "$GOAL_REPEATS" "$@" >&2
}
echo "== goal: start-up (load average $(cut -d' ' -f1 /proc/loadavg))" >&2
interleave --runs "$GOAL_RUNS" --json "$RESULTS/goal-start.json" \
    "cat=cat /dev/null" "subtrak=$CONVERT --help"
echo "== goal: conversion of $(basename "$srt") ($(stat -c %s "$srt") bytes)" >&2
interleave --runs "$GOAL_RUNS" --json "$RESULTS/goal-convert.json" \
    "cat=cat $srt" "subtrak=$convert_srt"
echo "== goal: conversion to SubRip" >&2
interleave --runs "$GOAL_RUNS" --json "$RESULTS/goal-convert-srt.json" \
    "cat=cat $srt" "subtrak=$CONVERT --fps 25 --to srt -o $WORK/out/goal.srt $srt"
echo "== goal: the writers" >&2
"$BUILD/core_bench" --benchmark_filter='^BM_WriterText/' --benchmark_repetitions="$GOAL_REPEATS" \
    --benchmark_format=json >"$RESULTS/goal-writers.json" 2>/dev/null
echo "== goal: against subs" >&2
interleave --runs "$SUBS_RUNS" --warmup 2 --json "$RESULTS/goal-subs.json" \
    "subtrak=$convert_srt" "subs=subs -c mdvd -r 25 -o $WORK/out/goal-subs.sub $srt"
rm -f "$RESULTS/goal-window.txt"
if [ -n "$WINDOW_TIMING" ] && command -v xvfb-run >/dev/null; then
    echo "== goal: window start-up" >&2
    xvfb-run -a -s "-screen 0 1280x1024x24" "$WINDOW_TIMING" --start-up "$WINDOW_RUNS" |
        tee "$RESULTS/goal-window.txt" >&2
fi
"$PYTHON" - "$RESULTS" <<'EOF' | tee "$RESULTS/goals.md"
import json, os, sys
results = sys.argv[1]
def ratios(name, numerator, denominator):
    data = json.load(open(os.path.join(results, name)))
    return [r[numerator]["wall"] / r[denominator]["wall"] for r in data["repeats"]]
rows = [("`subtrak-convert --help` / `cat /dev/null`", ratios("goal-start.json", "subtrak", "cat"), "<=", 1.3),
        ("conversion / `cat` of the file", ratios("goal-convert.json", "subtrak", "cat"), "<=", 2.0),
        ("conversion to SubRip / `cat` of the file", ratios("goal-convert-srt.json", "subtrak", "cat"), "<=", 2.0)]
writers = {}
for run in json.load(open(os.path.join(results, "goal-writers.json")))["benchmarks"]:
    if run.get("run_type") == "iteration":
        writers.setdefault(run["run_name"].split("/")[1], []).append(run["real_time"])
for name in ("SubRip", "WebVTT"):
    rows.append(("%s writer / MicroDVD writer" % name,
                 [a / b for a, b in zip(writers[name], writers["MicroDVD"])], "<=", 1.2))
rows.append(("`subs` / conversion", ratios("goal-subs.json", "subs", "subtrak"), ">=", 10.0))
print("| goal | ratio in each repeat | spread | met |")
print("|---|---|---|---|")
for what, values, sense, bound in rows:
    met = all(v <= bound for v in values) if sense == "<=" else all(v >= bound for v in values)
    print("| %s %s %.1f | %s | %.2f to %.2f | %s |" % (what, sense, bound, ", ".join("%.2f" % v for v in values),
                                                      min(values), max(values), "yes" if met else "no"))
window = os.path.join(results, "goal-window.txt")
if os.path.exists(window):
    print()
    for line in open(window):
        print("window_timing: " + " ".join(line.split()))
EOF
if [ "${1:-}" = goals ]; then
    exit 0
fi

cat >"$WORK/aeidon_convert.py" <<'EOF'
import sys
import aeidon
source, target = sys.argv[1], sys.argv[2]
project = aeidon.Project(framerate=aeidon.framerates.FPS_25_000)
project.open_main(source, "cp1250")
project.save_main(aeidon.files.new(aeidon.formats.MICRODVD, target, "cp1250"))
EOF

# The command of `tool` on `file`, and the MicroDVD file it writes. mplayer
# writes dumpsub.sub into the folder it runs in: everything runs in $WORK/cwd.
command_of() {
    local tool=$1 file=$2
    case $tool in
    subtrak) echo "$CONVERT --fps 25 -o $WORK/out/subtrak.mDVD $file" ;;
    cat) echo "cat $file" ;;
    mplayer) echo "mplayer -nolirc -noconfig all -really-quiet -demuxer rawvideo -rawvideo fps=25:w=16:h=16 /dev/zero -sub $file -dumpmicrodvdsub -vo null -ao null -frames 1" ;;
    subs) echo "subs -c mdvd -r 25 -o $WORK/out/subs.sub $file" ;;
    aeidon) echo "$PYTHON $WORK/aeidon_convert.py $file $WORK/out/aeidon.sub" ;;
    esac
}
output_of() {
    case $1 in
    subtrak) echo "$WORK/out/subtrak.mDVD" ;;
    mplayer) echo "$WORK/cwd/dumpsub.sub" ;;
    subs) echo "$WORK/out/subs.sub" ;;
    aeidon) echo "$WORK/out/aeidon.sub" ;;
    esac
}

# Runs `tool` once on `file`: true when it exits 0 and writes a MicroDVD file
# with lines; the number of lines goes to $RESULTS/lines.tsv.
trial() {
    local tool=$1 name=$2 file=$3 out
    out=$(output_of "$tool")
    rm -f "$out"
    # shellcheck disable=SC2046  # the command is split into words on purpose
    (cd "$WORK/cwd" && $(command_of "$tool" "$file")) >/dev/null 2>&1 </dev/null || return 1
    [ -s "$out" ] || return 1
    printf '%s\t%s\t%s\n' "$name" "$tool" "$(wc -l <"$out")" >>"$RESULTS/lines.tsv"
}

peak_kb() {
    # shellcheck disable=SC2046
    (cd "$WORK/cwd" && /usr/bin/time -v $(command_of "$1" "$2") 2>&1 >/dev/null </dev/null) |
        sed -n 's/.*Maximum resident set size (kbytes): //p'
}

rm -f "$RESULTS"/*.json "$RESULTS/lines.tsv" "$RESULTS/memory.tsv"
if [ -n "${ONLY:-}" ]; then
    awk -F'\t' -v only=" $ONLY " 'index(only, " " $1 " ")' "$WORK/inputs.tsv" >"$WORK/chosen.tsv"
    mv "$WORK/chosen.tsv" "$WORK/inputs.tsv"
fi
while IFS=$'\t' read -r name _format bytes file; do
    tools=(subtrak cat)
    peers=(mplayer subs aeidon)
    runs=$RUNS
    if [[ $name == large* ]]; then
        peers=(mplayer subs)
        runs=$LARGE_RUNS
    fi
    if ! trial subtrak "$name" "$file"; then
        echo "subtrak-convert failed on $file" >&2
        exit 1
    fi
    for peer in "${peers[@]}"; do
        if trial "$peer" "$name" "$file"; then
            tools+=("$peer")
        fi
    done
    echo "== $name ($bytes bytes): ${tools[*]}" >&2
    args=()
    for tool in "${tools[@]}"; do
        args+=(--command-name "$tool" "$(command_of "$tool" "$file")")
    done
    (cd "$WORK/cwd" && hyperfine -N --warmup "$WARMUP" --runs "$runs" --style basic \
        --export-json "$RESULTS/$name.json" "${args[@]}" >&2)
    for tool in "${tools[@]}"; do
        printf '%s\t%s\t%s\t%s\n' "$name" "$bytes" "$tool" "$(peak_kb "$tool" "$file")" >>"$RESULTS/memory.tsv"
    done
done <"$WORK/inputs.tsv"

# --- Tables --------------------------------------------------------------
"$PYTHON" - "$RESULTS" "$WORK/inputs.tsv" <<'EOF' | tee "$RESULTS/tables.md"
import json, os, sys

results, inputs = sys.argv[1], sys.argv[2]
peers = ["mplayer", "subs", "aeidon"]
names = [line.split("\t")[0] for line in open(inputs) if line.strip()]
memory = {}
for line in open(os.path.join(results, "memory.tsv")):
    name, _, tool, kb = line.rstrip("\n").split("\t")
    memory[(name, tool)] = int(kb) if kb else None
lines = {}
for line in open(os.path.join(results, "lines.tsv")):
    name, tool, count = line.rstrip("\n").split("\t")
    lines[(name, tool)] = int(count)

print("Median wall time of the whole process (ms); in brackets: subtrak-convert's time divided by cat's,")
print("and each peer's time divided by subtrak-convert's. '-' marks a format the peer does not read.\n")
print("| file | subtrak-convert | cat (floor) | " + " | ".join(peers) + " |")
print("|---|---:|---:|" + "---:|" * len(peers))
for name in names:
    data = json.load(open(os.path.join(results, name + ".json")))
    median = {r["command"]: r["median"] * 1000 for r in data["results"]}
    ours = median["subtrak"]
    row = [name, "%.1f" % ours, "%.1f (%.2fx)" % (median["cat"], ours / median["cat"])]
    for peer in peers:
        row.append("%.1f (%.0fx)" % (median[peer], median[peer] / ours) if peer in median else "-")
    print("| " + " | ".join(row) + " |")

print("\nPeak memory (resident set, MB) of one run.\n")
print("| file | subtrak-convert | cat | " + " | ".join(peers) + " |")
print("|---|---:|---:|" + "---:|" * len(peers))
for name in names:
    row = [name]
    for tool in ["subtrak", "cat"] + peers:
        kb = memory.get((name, tool))
        row.append("%.1f" % (kb / 1024) if kb else "-")
    print("| " + " | ".join(row) + " |")

short = [(n, t, c) for (n, t), c in sorted(lines.items()) if not n.startswith("large") and c != 2500]
if short:
    print("\nMicroDVD lines written where not 2500: " +
          ", ".join("%s on %s: %d" % (t, n, c) for n, t, c in short))
EOF
