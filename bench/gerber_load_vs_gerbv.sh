#!/usr/bin/env bash
# Loading a large Gerber layer, side by side in one run: orbisect-cli's load
# against the parse floor, and its load and paint against gerbv.
#
# The layer is the one ../shared/bench/gen_gerber.py writes with its defaults
# (about 10 MB). Each pair of commands takes turns RUNS times (default 3)
# under GNU time; the fastest wall time and the largest peak resident memory
# are kept, and the ratios printed:
# - `load FILE` against parse_floor, which only decodes the file's X, Y, I, J
#   and D numbers: goal at most 3 times the floor;
# - `load FILE render OUT.png --size 1920x1080 --fit` against gerbv's
#   `-x png -w 1920x1080`: goals at most 0.10 of gerbv's time and 1/3 of its
#   peak memory.
# The machine's core count and load are printed first.
#
#   BUILD_DIR=build bench/gerber_load_vs_gerbv.sh [--keep DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
cli="$build_dir/bin/orbisect-cli"
floor="$build_dir/bin/parse_floor"
generator=${GEN_GERBER:-$here/../shared/bench/gen_gerber.py}
runs=${RUNS:-3}

# shellcheck source=bench/gnu_time.sh
source "$here/bench/gnu_time.sh"
check_tools
for program in "$cli" "$floor"; do
  [ -x "$program" ] || { echo "build it first: $program" >&2; exit 1; }
done
prepare_layer "$@"

echo "cores: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r load_s load_kb floor_s _ < <(best_of_pair "$cli" load "$layer" -- "$floor" "$layer")
read -r cli_s cli_kb gerbv_s gerbv_kb < <(best_of_pair \
  "$cli" load "$layer" render "$work/orbisect.png" --size 1920x1080 --fit -- \
  gerbv -x png -w 1920x1080 -o "$work/gerbv.png" "$layer")

printf '%-30s %10s %12s\n' "" "time (s)" "peak (KB)"
printf '%-30s %10s %12s\n' "orbisect-cli load" "$load_s" "$load_kb"
printf '%-30s %10s\n' "parse_floor" "$floor_s"
printf '%-30s %10s %12s\n' "orbisect-cli load + render" "$cli_s" "$cli_kb"
printf '%-30s %10s %12s\n' "gerbv -x png" "$gerbv_s" "$gerbv_kb"
awk -v ls="$load_s" -v fs="$floor_s" -v cs="$cli_s" -v gs="$gerbv_s" -v ck="$cli_kb" -v gk="$gerbv_kb" 'BEGIN {
  f = ls / fs; t = cs / gs; m = ck / gk
  printf "load / parse floor  %.2f  (goal <= 3: %s)\n", f, (f <= 3 ? "met" : "missed")
  printf "time ratio          %.3f (goal <= 0.100: %s)\n", t, (t <= 0.1 ? "met" : "missed")
  printf "memory ratio        %.3f (goal <= 0.333: %s)\n", m, (m <= 1 / 3 ? "met" : "missed")
}'
