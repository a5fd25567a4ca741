#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build_dir=${BUILD_DIR:-$here/build}
# A locale whose decimal separator is a comma and a Turkish one whose 'i'
# upper-cases to another letter, so that the tests can show that files are
# read and numbers written the same whatever the user's locale is.
if [ -d /usr/share/i18n/locales ]; then
  mkdir -p "$build_dir/locale"
  [ -d "$build_dir/locale/de_DE.UTF-8" ] ||
    localedef -i de_DE -f UTF-8 "$build_dir/locale/de_DE.UTF-8" 2>/dev/null || true
  [ -d "$build_dir/locale/tr_TR.ISO-8859-9" ] ||
    localedef -i tr_TR -f ISO-8859-9 "$build_dir/locale/tr_TR.ISO-8859-9" 2>/dev/null || true
fi
export LOCPATH="$build_dir/locale"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600
