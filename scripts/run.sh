#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the sample job.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build_dir=${BUILD_DIR:-$here/build}
sample="$here/samples/sample.bin"
if [ -x "$build_dir/bin/orbisect" ]; then
  exec "$build_dir/bin/orbisect" "$sample" "$@"
elif [ -x "$build_dir/bin/orbisect-cli" ]; then
  exec "$build_dir/bin/orbisect-cli" load "$here/samples/sample.gbr" dump "$@"
else
  echo "The program is not built yet; running the engine's test suites instead."
  exec ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
fi
