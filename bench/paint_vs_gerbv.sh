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

# shellcheck source=bench/gnu_time.sh
source "$here/bench/gnu_time.sh"
check_tools
for program in "$cli" "$repaint"; do
  [ -x "$program" ] || { echo "build it first: $program" >&2; exit 1; }
done
prepare_layer "$@"

read -r cli_s _ < <(best_of "$cli" load "$layer" render "$work/orbisect.png" --size 1920x1080 --fit)
read -r gerbv_s _ < <(best_of gerbv -x png -w 1920x1080 -o "$work/gerbv.png" "$layer")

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
