#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a bounded time.
#   scripts/fuzz.sh            60 seconds per target
#   scripts/fuzz.sh 600        longer, e.g. by hand before a release
# A crash, a failed check or a leak stops the run with a non-zero status; the input that caused it
# is left in build-fuzz/ (crash-*) to be turned into a test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
# target name and its checked-in seed folder under fuzz/corpus/
targets=("zelvio_scale_parser_fuzz:scale_stream_parser")

bash "$here/scripts/install-deps.sh"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZELVIO_FUZZ=ON -DZELVIO_TESTS=OFF -DZELVIO_BENCH=OFF "${launcher[@]}"
# Only what the fuzz targets link is built, not the whole program.
cmake --build "$here/build-fuzz" --parallel "$(nproc)" --target "${targets[@]%%:*}"

cd "$here/build-fuzz"
for entry in "${targets[@]}"; do
  target=${entry%%:*}
  seeds="$here/fuzz/corpus/${entry#*:}"
  work="corpus/$target"
  mkdir -p "$work"
  # New inputs go to the work folder; the checked-in seeds stay as they are.
  "./fuzz/$target" -max_total_time="$seconds" -max_len=512 -timeout=10 -print_final_stats=1 "$work" "$seeds"
done
