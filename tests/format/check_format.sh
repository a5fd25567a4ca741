#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the tree's .clang-format makes of it.
set -euo pipefail
cd "$1"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: the format check is skipped"
  exit 77
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
