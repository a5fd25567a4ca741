#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on the sample job.
# Without the program (a build without wxWidgets), the batch driver paints the
# job into build/sample.png and prints it instead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build_dir=${BUILD_DIR:-$here/build}
sample="$here/samples/sample.bin"
if [ -x "$build_dir/bin/orbisect" ]; then
  exec "$build_dir/bin/orbisect" "$sample" "$@"
fi
picture="$build_dir/sample.png"
"$build_dir/bin/orbisect-cli" job-load "$sample" render "$picture" --size 1024x768 --fit dump "$@"
echo "The sample job is painted in $picture"
