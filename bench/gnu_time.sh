# Shared by the *_vs_gerbv.sh benchmarks (sourced, not run): the tools they
# need, the work folder with the generated layer, and the measuring of a
# command under GNU time. The script sets `generator` and `runs` first.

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
