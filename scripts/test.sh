#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build_dir=${BUILD_DIR:-$here/build}
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600
