#!/usr/bin/env bash
# Seeds of the job-file fuzzer: the job files the batch driver saves, with each
# kind of save flags, of the sample layer and of one public board.
#   job_file_fuzzer_seeds.sh ORBISECT_CLI SEED_FOLDER SHARED_FOLDER
set -eu
cli=$1
seeds=$2
shared=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$seeds"
for flags in 0x00 0x01 0x02 0x08 0x0B; do
  "$cli" load "$source_dir/samples/sample.gbr" job-save "sample-$flags.bin" --flags "$flags" >/dev/null
done
board="$shared/corpus/public-boards/boards/arduino-uno"
if [ -d "$board" ]; then
  "$cli" load "$board/arduino-uno.sts" "$board/arduino-uno.drd" --kind auto job-save board.bin --flags 0x0B >/dev/null
fi
