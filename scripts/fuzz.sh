#!/usr/bin/env bash
# Fuzzes one reader of outside input with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a separate build (build-fuzz/, clang). Not part of CI.
#   bash scripts/fuzz.sh TARGET [SECONDS]     e.g. bash scripts/fuzz.sh fuzz_records 300
# Targets: the fuzz/fuzz_*.cpp files. Findings (crash-*, leak-*, timeout-*) land in build-fuzz/findings/TARGET;
# the corpus grows in build-fuzz/corpus/TARGET, seeded from the test data.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-180}
command -v clang++ >/dev/null || { echo "needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev)"; exit 2; }

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --target "$target"

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
case $target in
  fuzz_landxml) cp -n project/tests/data/landxml/*.xml "$corpus"/ 2>/dev/null || true ;;
  fuzz_dxf) cp -n drawing/tests/data/*.dxf "$corpus"/ 2>/dev/null || true ;;
  fuzz_points) cp -n route/tests/data/measured_points.txt "$corpus"/ ;;
  fuzz_xlsx) find . -path ./build\* -prune -o -name '*.xlsx' -print | head -20 | xargs -r cp -n -t "$corpus"/ ;;
esac
export UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1
"build-fuzz/bin/$target" "$corpus" -artifact_prefix="$findings/" -max_total_time="$seconds" -rss_limit_mb=4096 \
  -max_len=1048576 -timeout=20
