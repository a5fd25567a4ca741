#!/usr/bin/env bash
# Seeds of the drill fuzzers (every dialect reads them): the drill files of the
# public corpus.
#   drill_fuzzer_seeds.sh ORBISECT_CLI SEED_FOLDER SHARED_FOLDER
set -eu
seeds=$2
corpus="$3/corpus/public-boards"
[ -d "$corpus" ] || exit 0
find "$corpus" -type f \( -iname '*.drl' -o -iname '*.drd' -o -iname '*.txt' \) -size -256k -print0 |
  while IFS= read -r -d '' file; do
    cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-12)-$(basename "$file")"
  done
