#!/usr/bin/env bash
# scripts/build.sh BUILD_DIR [extra cmake options…]: configures (once) and builds with Ninja.
# A compiler cache is used when installed (install-deps.sh installs it): paths are hashed relative to
# the checkout, so a fresh clone of the same sources finds what an earlier build compiled.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}; shift || true
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  ccache --max-size=${ZELVIO_CCACHE_SIZE:-25G} >/dev/null
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$here" -B "$here/$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@"
cmake --build "$here/$build" --parallel "${ZELVIO_JOBS:-$(nproc)}"
