# What every stage of scripts/windows.sh shares: the settings, the messages,
# Wine run headless and with a time limit, and the cleanup of what a run
# started. Sourced, never run; the caller is in the tree's root.

root=$PWD
host=x86_64-w64-mingw32
cache=${SUBTRAK_WX_CACHE:-/var/cache/subtrak}
jobs=$(nproc)

log() { printf '== %s\n' "$*"; }
fail() { printf 'windows.sh: %s\n' "$*" >&2; exit 1; }

# Wine: headless, quiet, and never waited on without a limit.
export WINEDEBUG=-all WINEARCH=win64
# No prompts to install Mono or Gecko, which nobody would answer, and no
# menu entries or file types written into the desktop of the machine that
# runs Wine.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Names outside ASCII pass between Linux and Wine as UTF-8.
export LC_ALL=C.UTF-8

# wine_run SECONDS PROGRAM ARGS...: the program under Wine, ended after
# SECONDS (and killed 10 s later should it not end).
wine_run() {
  local limit=$1
  shift
  timeout --kill-after=10 "$limit" wine "$@"
}

# Ends what this run started: the processes in background_pids (the virtual
# display, the window manager, programs under test), the Wine server of the
# prefixes used and the scratch folder `work`.
background_pids=()
wine_prefixes_used=()
cleanup() {
  local pid prefix
  for pid in "${background_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for prefix in "${wine_prefixes_used[@]}" ${WINEPREFIX:-}; do
    WINEPREFIX=$prefix timeout 20 wineserver -k 2>/dev/null || true
  done
  if [[ -n ${work:-} ]]; then
    rm -rf "$work"
  fi
}
