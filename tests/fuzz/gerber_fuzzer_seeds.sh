#!/usr/bin/env bash
# Seeds of the Gerber fuzzer: the sample layer and the Gerber layers of the
# public corpus (its drill files are the drill fuzzers' seeds).
#   gerber_fuzzer_seeds.sh ORBISECT_CLI SEED_FOLDER SHARED_FOLDER
set -eu
seeds=$2
shared=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cp "$source_dir/samples/sample.gbr" "$seeds/"
corpus="$shared/corpus/public-boards"
[ -d "$corpus" ] || exit 0
find "$corpus" -type f ! -iname '*.svg' ! -iname '*.json' ! -iname '*.md' ! -iname '*.drl' \
  ! -iname '*.drd' ! -iname '*.txt' -size -256k -print0 |
  while IFS= read -r -d '' file; do
    cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-12)-$(basename "$file")"
  done
