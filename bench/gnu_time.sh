# Shared by the *_vs_gerbv.sh benchmarks (sourced, not run): the tools they
# need, the work folder with the generated layer, the driver over gerbv's
# library, and the measuring of commands under GNU time. The script sets
# `generator` and `runs` first.

# Stops when GNU time, gerbv or python3 is missing.
check_tools() {
  local tool
  for tool in /usr/bin/time gerbv python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
  done
}

# Makes the work folder `work` (removed at exit; copied to DIR first with
# `--keep DIR`) and writes the generator's layer to `layer` in it.
prepare_layer() {
  [ -f "$generator" ] || { echo "no generator at $generator" >&2; exit 1; }
  work=$(mktemp -d)
  keep=""
  if [ "${1:-}" = "--keep" ] && [ -n "${2:-}" ]; then keep=$2; fi
  trap cleanup EXIT
  layer="$work/bench.gbr"
  python3 "$generator" "$layer"
  echo "layer: $(stat -c %s "$layer") bytes"
}

cleanup() { if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$work"/* "$keep"/; fi; rm -rf "$work"; }

# Builds bench/gerbv_png.c into the work folder (installing the headers it
# needs when they are missing) and prints its path.
build_gerbv_driver() {
  if ! pkg-config --exists libgerbv gtk+-2.0 2>/dev/null; then
    local sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
      libgtk2.0-dev pkg-config >&2
  fi
  # shellcheck disable=SC2046
  cc -O2 -w -o "$work/gerbv_png" "$here/bench/gerbv_png.c" $(pkg-config --cflags --libs libgerbv) >&2
  echo "$work/gerbv_png"
}

# Runs the command under GNU time; prints "SECONDS KBYTES": the wall time
# to the millisecond (GNU time's own is in hundredths), the peak memory as
# GNU time reports it.
measure() {
  local report="$work/time.txt" start end
  start=$(date +%s%N)
  if ! /usr/bin/time -v "$@" >/dev/null 2>"$report"; then
    echo "failed: $*" >&2
    tail -n 30 "$report" >&2
    exit 1
  fi
  end=$(date +%s%N)
  awk -F': ' -v ns=$((end - start)) '
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %d\n", ns / 1e9, kb }' "$report"
}

# Fastest time and largest peak memory of `runs` runs; prints "SECONDS KBYTES".
best_of() {
  local best_s="" max_kb=0 s kb
  for _ in $(seq "$runs"); do
    read -r s kb < <(measure "$@")
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ "$kb" -gt "$max_kb" ]; then max_kb=$kb; fi
  done
  echo "$best_s $max_kb"
}

# best_of_pair COMMAND... -- COMMAND...: the two commands in turns, `runs`
# times each, so that both meet the same load of the machine; prints the
# fastest time and largest peak memory of each, "S1 KB1 S2 KB2".
best_of_pair() {
  local first=() second=() in_second=0 arg
  for arg in "$@"; do
    if [ "$in_second" = 0 ] && [ "$arg" = "--" ]; then in_second=1; continue; fi
    if [ "$in_second" = 0 ]; then first+=("$arg"); else second+=("$arg"); fi
  done
  local s1="" k1=0 s2="" k2=0 s kb
  for _ in $(seq "$runs"); do
    read -r s kb < <(measure "${first[@]}")
    if [ -z "$s1" ] || awk -v a="$s" -v b="$s1" 'BEGIN { exit !(a < b) }'; then s1=$s; fi
    if [ "$kb" -gt "$k1" ]; then k1=$kb; fi
    read -r s kb < <(measure "${second[@]}")
    if [ -z "$s2" ] || awk -v a="$s" -v b="$s2" 'BEGIN { exit !(a < b) }'; then s2=$s; fi
    if [ "$kb" -gt "$k2" ]; then k2=$kb; fi
  done
  echo "$s1 $k1 $s2 $k2"
}
