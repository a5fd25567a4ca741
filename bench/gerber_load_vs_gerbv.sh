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

# shellcheck source=bench/gnu_time.sh
source "$here/bench/gnu_time.sh"
check_tools
[ -x "$cli" ] || { echo "build orbisect-cli first: $cli" >&2; exit 1; }
prepare_layer "$@"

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
