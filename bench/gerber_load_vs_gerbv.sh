#!/usr/bin/env bash
# Loading a large Gerber layer: orbisect-cli against gerbv, side by side.
#
# The layer is the one ../shared/bench/gen_gerber.py writes with its defaults
# (about 10 MB). orbisect-cli loads it (`load FILE`); gerbv renders it to a PNG
# of 1920x1080 (`gerbv -x png -w 1920x1080`). Each runs RUNS times (default 3)
# under GNU time; the fastest wall time and the largest peak resident memory
# are kept, and both ratios (orbisect-cli / gerbv) are printed. The goal is a
# time ratio of at most 0.20 and a memory ratio of at most 0.50.
#
#   BUILD_DIR=build bench/gerber_load_vs_gerbv.sh [--keep DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
cli="$build_dir/bin/orbisect-cli"
generator=${GEN_GERBER:-$here/../shared/bench/gen_gerber.py}
runs=${RUNS:-3}

for tool in /usr/bin/time gerbv python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "build orbisect-cli first: $cli" >&2; exit 1; }
[ -f "$generator" ] || { echo "no generator at $generator" >&2; exit 1; }

work=$(mktemp -d)
keep=""
if [ "${1:-}" = "--keep" ] && [ -n "${2:-}" ]; then keep=$2; fi
cleanup() { if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/* "$keep"/; fi; rm -rf "$work"; }
trap cleanup EXIT

layer="$work/bench.gbr"
python3 "$generator" "$layer"
echo "layer: $(stat -c %s "$layer") bytes"

# Runs the command under GNU time; prints "SECONDS KBYTES".
measure() {
  local report="$work/time.txt"
  if ! /usr/bin/time -v "$@" >/dev/null 2>"$report"; then
    echo "failed: $*" >&2
    tail -n 30 "$report" >&2
    exit 1
  fi
  awk -F': ' '
    /Elapsed \(wall clock\) time/ {
      n = split($2, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
    }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %d\n", s, kb }' "$report"
}

# Fastest time and largest peak memory of RUNS runs; prints "SECONDS KBYTES".
best_of() {
  local best_s="" max_kb=0 s kb
  for _ in $(seq "$runs"); do
    read -r s kb < <(measure "$@")
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ "$kb" -gt "$max_kb" ]; then max_kb=$kb; fi
  done
  echo "$best_s $max_kb"
}

read -r cli_s cli_kb < <(best_of "$cli" load "$layer")
read -r gerbv_s gerbv_kb < <(best_of gerbv -x png -w 1920x1080 -o "$work/gerbv.png" "$layer")

printf '%-14s %10s %12s\n' "" "time (s)" "peak (KB)"
printf '%-14s %10s %12s\n' "orbisect-cli" "$cli_s" "$cli_kb"
printf '%-14s %10s %12s\n' "gerbv" "$gerbv_s" "$gerbv_kb"
awk -v cs="$cli_s" -v gs="$gerbv_s" -v ck="$cli_kb" -v gk="$gerbv_kb" 'BEGIN {
  t = cs / gs; m = ck / gk
  printf "time ratio   %.3f  (goal <= 0.200: %s)\n", t, (t <= 0.2 ? "met" : "missed")
  printf "memory ratio %.3f  (goal <= 0.500: %s)\n", m, (m <= 0.5 ? "met" : "missed")
}'
