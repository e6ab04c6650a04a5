#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
#   scripts/test.sh            normal build in build/
#   scripts/test.sh --sanitize AddressSanitizer + UBSan build in build-asan/
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
  BUILD_TYPE=Debug bash "$here/scripts/build.sh" build-asan -DZELVIO_SANITIZE=ON -DZELVIO_BENCH=OFF
  dir=build-asan
  # The embedded server keeps process-wide caches until exit; leaks at exit are not ours to chase.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  bash "$here/scripts/build.sh" build
  dir=build
fi
cd "$here/$dir"
ctest --output-on-failure -j "$(nproc)"
