#!/usr/bin/env bash
# Loading and painting a large Gerber layer: orbisect-cli against gerbv, side
# by side in one run, and the repaint of the loaded job.
#
# The layer is the one ../shared/bench/gen_gerber.py writes with its defaults
# (about 10 MB). Figures, each the best of RUNS runs (default 3) under GNU
# time, the two programs taking turns:
# - load and paint to a PNG (`load FILE render OUT.png --size WxH --fit`)
#   against gerbv's `-x png -w WxH` at 1920x1080, and against gerbv_png (the
#   same rendering through gerbv's library, built here) at 3840x2160 and
#   7680x4320, which gerbv's command line refuses: time and peak memory ratios;
# - the load alone against parse_floor, which only decodes the file's numbers;
# - repaint_bench (Google Benchmark): the loaded layer painted again at
#   1920x1080, whole and zoomed 8x on its centre, and the whole repaint of a
#   layer ten times as large (skipped with LARGE=0).
# - growth: the render per million pixels at the three sizes, and the large
#   layer's load and render against the default one's beside their sizes.
# Goals: time <= 0.10 and memory <= 1/3 of gerbv's; load <= 3x the floor;
# repaint <= 16 ms whole, <= 5 ms zoomed; the large layer's repaint <= 10x;
# growth linear in file size and in pixel count. The repaint and the batch
# driver's render paint on up to sixteen threads (ORBISECT_PAINT_THREADS=1
# paints on one); the repaint also gives the processor time of all threads.
#
#   BUILD_DIR=build bench/paint_vs_gerbv.sh [--keep DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
cli="$build_dir/bin/orbisect-cli"
repaint="$build_dir/bin/repaint_bench"
floor="$build_dir/bin/parse_floor"
generator=${GEN_GERBER:-$here/../shared/bench/gen_gerber.py}
runs=${RUNS:-3}

# shellcheck source=bench/gnu_time.sh
source "$here/bench/gnu_time.sh"
check_tools
for program in "$cli" "$repaint" "$floor"; do
  [ -x "$program" ] || { echo "build it first: $program" >&2; exit 1; }
done
prepare_layer "$@"
driver=$(build_gerbv_driver)
declare -A ours_at

echo "cores: $(nproc), load average: $(cut -d' ' -f1-3 /proc/loadavg), painting threads: ${ORBISECT_PAINT_THREADS:-default}"
printf '%-34s %9s %9s %10s %10s %7s %7s\n' "" "ours (s)" "gerbv (s)" "ours (KB)" "gerbv (KB)" "time" "memory"
for size in 1920x1080 3840x2160 7680x4320; do
  if [ "$size" = 1920x1080 ]; then
    reference=(gerbv -x png -w "$size" -o "$work/gerbv.png" "$layer")
  else
    reference=("$driver" "${size%x*}" "${size#*x}" "$work/gerbv.png" "$layer")
  fi
  read -r ours_s ours_kb theirs_s theirs_kb < <(best_of_pair \
    "$cli" load "$layer" render "$work/orbisect.png" --size "$size" --fit -- "${reference[@]}")
  awk -v n="load + render $size" -v a="$ours_s" -v b="$theirs_s" -v c="$ours_kb" -v d="$theirs_kb" \
    'BEGIN { printf "%-34s %9.3f %9.3f %10d %10d %7.3f %7.3f\n", n, a, b, c, d, a / b, c / d }'
  ours_at[$size]=$ours_s
done
read -r load_s _ floor_s _ < <(best_of_pair "$cli" load "$layer" -- "$floor" "$layer")
awk -v a="$load_s" -v b="$floor_s" \
  'BEGIN { printf "%-34s %9.3f %9.3f %28s %7.2f\n", "load / parse floor", a, b, "", a / b }'
# Growth in pixel count: the render alone (load + render less the load) per
# million pixels at each size; linear growth keeps it level.
for size in 1920x1080 3840x2160 7680x4320; do
  awk -v n="render per megapixel $size" -v t="${ours_at[$size]}" -v l="$load_s" -v p="$((${size%x*} * ${size#*x}))" \
    'BEGIN { printf "%-34s %9.2f ms\n", n, (t - l) * 1000 / (p / 1e6) }'
done

# The fastest of `runs` repetitions (each a mean over many repaints) of one
# repaint benchmark on a layer, in milliseconds.
repaint_ms() {
  ORBISECT_BENCH_LAYER="$1" "$repaint" --benchmark_filter="$2" --benchmark_repetitions="$runs" \
    --benchmark_format=csv 2>/dev/null |
    awk -F',' -v n="\"$2\"" '$1 == n && (best == "" || $3 < best) { best = $3 } END { print best }'
}
whole=$(repaint_ms "$layer" BM_RepaintShowAll)
zoomed=$(repaint_ms "$layer" BM_RepaintZoomed8)
printf '%-34s %9.1f ms (goal <= 16)\n' "repaint 1920x1080, whole layer" "$whole"
printf '%-34s %9.1f ms (goal <= 5)\n' "repaint 1920x1080, zoomed 8x" "$zoomed"
if [ "${LARGE:-1}" != 0 ]; then
  large="$work/large.gbr"
  python3 "$generator" --traces 2000000 --pads 1000000 --arcs 200000 --regions 20000 "$large"
  big=$(repaint_ms "$large" BM_RepaintShowAll)
  awk -v b="$big" -v s="$(stat -c %s "$large")" -v w="$whole" 'BEGIN {
    printf "%-34s %9.1f ms, %.1f x the 10 MB layer (goal <= 10)\n", "repaint of " int(s / 1e6) " MB, whole", b, b / w }'
  read -r big_s big_kb _ < <(best_of_pair \
    "$cli" load "$large" render "$work/orbisect.png" --size 1920x1080 --fit -- true)
  # Growth in file size: the large layer's load and render against the
  # default layer's, beside the ratio of their sizes.
  awk -v b="$big_s" -v k="$big_kb" -v s="${ours_at[1920x1080]}" -v bs="$(stat -c %s "$large")" -v ss="$(stat -c %s "$layer")" \
    'BEGIN { printf "%-34s %9.3f s %10d KB, %.1f x the 10 MB layer for %.1f x its size\n", "load + render of it, 1920x1080", b, k, b / s, bs / ss }'
fi
