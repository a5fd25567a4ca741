#!/usr/bin/env bash
# Builds one fuzz harness of this folder with clang's libFuzzer, makes its
# seeds (the small inputs of seeds/NAME/ and what NAME_seeds.sh beside it
# makes with the batch driver or takes from the corpus) and fuzzes for
# FUZZ_SECONDS (default 60), each input within 25 s and 2 GB. Exit 77 (skipped) when clang's libFuzzer is not
# installed; non-zero when the build fails or the fuzzer finds a fault.
#
#   run_fuzzer.sh NAME BUILD_FOLDER ORBISECT_CLI SHARED_FOLDER
set -u
name=$1
build=$2
cli=$3
shared=$4
seconds=${FUZZ_SECONDS:-60}
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v clang++ >/dev/null 2>&1 || skip "clang++ is not installed (Debian packages clang and libclang-rt-14-dev)"
mkdir -p "$build"
probe="$build/probe"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe.cpp"
clang++ -fsanitize=fuzzer "$probe.cpp" -o "$probe" >"$probe.log" 2>&1 ||
  skip "clang++ cannot link libFuzzer (Debian package libclang-rt-14-dev): $(head -c 300 "$probe.log")"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if ! cmake -S "$here" -B "$build/tree" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
if ! cmake --build "$build/tree" --target "$name" -j "$(nproc)" >"$build/build-$name.log" 2>&1; then
  tail -50 "$build/build-$name.log"
  exit 1
fi

seeds="$build/seeds-$name"
corpus="$build/corpus-$name"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
if [ -d "$here/seeds/$name" ]; then
  cp "$here/seeds/$name"/* "$seeds/"
fi
if [ -f "$here/${name}_seeds.sh" ]; then
  bash "$here/${name}_seeds.sh" "$cli" "$seeds" "$shared" || { echo "seeds of $name could not be made"; exit 1; }
fi
echo "fuzzing $name for $seconds s from $(ls "$seeds" | wc -l) seeds"
cd "$build" || exit 1
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 "$build/tree/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
  -max_len=262144 -print_final_stats=1 "$corpus" "$seeds"
