#!/usr/bin/env bash
# Seeds of the environment-file fuzzer: the environment files the batch driver
# saves in versions 2, 3 and 4, of the sample layer and of one public board,
# and a version-1 file.
#   env_file_fuzzer_seeds.sh ORBISECT_CLI SEED_FOLDER SHARED_FOLDER
set -eu
cli=$1
seeds=$2
shared=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$seeds"
for version in 2 3 4; do
  "$cli" load "$source_dir/samples/sample.gbr" env-save "sample-$version.env" --version "$version" >/dev/null 2>&1
done
board="$shared/corpus/public-boards/boards/arduino-uno"
if [ -d "$board" ]; then
  "$cli" load "$board/arduino-uno.cmp" "$board/arduino-uno.drd" --kind auto env-save board.env --version 4 >/dev/null 2>&1
fi
{
  echo "[MYJOB"
  echo "2 4 9"
  for i in $(seq 10 99); do printf '%d ' "$i"; done; echo
  echo "1.5 1.25 50"
  echo "0 0 0"
  for i in $(seq 10 99); do printf '0 '; done; echo
  for i in $(seq 10 99); do printf '%d ' $((i % 9)); done; echo
  echo "1 2 3 4 5 6 7 8 0 0 0 0 0 0 0"
} >version1.env
