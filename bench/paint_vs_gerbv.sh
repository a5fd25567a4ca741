#!/usr/bin/env bash
# Loading and painting a large Gerber layer: orbisect-cli against gerbv, side
# by side, and the repaint of the already loaded job.
#
# The layer is the one ../shared/bench/gen_gerber.py writes with its defaults
# (about 10 MB). orbisect-cli loads it and paints it into a 1920x1080 picture
# showing all data (`load FILE render OUT.png --size 1920x1080 --fit`); gerbv
# renders it to a PNG of the same size (`gerbv -x png -w 1920x1080`). Each
# runs RUNS times (default 3) under GNU time and the fastest wall time is kept.
# Then repaint_bench (Google Benchmark) times painting the loaded job again
# inside one process. Goals: load and paint in at most a quarter of gerbv's
# time, and a repaint at least ten times faster than the gerbv run.
#
#   BUILD_DIR=build bench/paint_vs_gerbv.sh [--keep DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
cli="$build_dir/bin/orbisect-cli"
repaint="$build_dir/bin/repaint_bench"
generator=${GEN_GERBER:-$here/../shared/bench/gen_gerber.py}
runs=${RUNS:-3}

for tool in /usr/bin/time gerbv python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
for program in "$cli" "$repaint"; do
  [ -x "$program" ] || { echo "build it first: $program" >&2; exit 1; }
done
[ -f "$generator" ] || { echo "no generator at $generator" >&2; exit 1; }

work=$(mktemp -d)
keep=""
if [ "${1:-}" = "--keep" ] && [ -n "${2:-}" ]; then keep=$2; fi
cleanup() { if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/* "$keep"/; fi; rm -rf "$work"; }
trap cleanup EXIT

layer="$work/bench.gbr"
python3 "$generator" "$layer"
echo "layer: $(stat -c %s "$layer") bytes"

# Wall time of one run under GNU time, in seconds.
measure() {
  local report="$work/time.txt"
  if ! /usr/bin/time -v "$@" >/dev/null 2>"$report"; then
    echo "failed: $*" >&2
    tail -n 30 "$report" >&2
    exit 1
  fi
  awk -F': ' '/Elapsed \(wall clock\) time/ {
      n = split($2, part, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + part[i]
      printf "%.3f\n", s
    }' "$report"
}

# Fastest of RUNS runs.
best_of() {
  local best="" s
  for _ in $(seq "$runs"); do
    s=$(measure "$@")
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
  done
  echo "$best"
}

cli_s=$(best_of "$cli" load "$layer" render "$work/orbisect.png" --size 1920x1080 --fit)
gerbv_s=$(best_of gerbv -x png -w 1920x1080 -o "$work/gerbv.png" "$layer")

# Mean real time of the repaint in milliseconds, from Google Benchmark's CSV.
repaint_ms=$(ORBISECT_BENCH_LAYER="$layer" "$repaint" --benchmark_filter=BM_RepaintShowAll \
  --benchmark_format=csv 2>/dev/null | awk -F',' '/BM_RepaintShowAll/ { print $3 }')

printf '%-28s %10s\n' "" "time (s)"
printf '%-28s %10s\n' "orbisect-cli load + render" "$cli_s"
printf '%-28s %10s\n' "gerbv -x png" "$gerbv_s"
printf '%-28s %10.4f\n' "repaint (in process)" "$(awk -v m="$repaint_ms" 'BEGIN { print m / 1000 }')"
awk -v cs="$cli_s" -v gs="$gerbv_s" -v rm="$repaint_ms" 'BEGIN {
  t = cs / gs; r = gs / (rm / 1000)
  printf "load + render / gerbv   %.3f  (goal <= 0.250: %s)\n", t, (t <= 0.25 ? "met" : "missed")
  printf "gerbv / repaint         %.1f  (goal >= 10: %s)\n", r, (r >= 10 ? "met" : "missed")
}'
