#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program on the sample job.
# Until the program's window exists, the batch driver opens the job, paints it
# into build/sample.png and prints the job.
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
