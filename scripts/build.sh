#!/usr/bin/env bash
# scripts/build.sh BUILD_DIR [extra cmake options…]: configures (once) and builds with Ninja.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}; shift || true
cmake -S "$here" -B "$here/$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$here/$build" --parallel "$(nproc)"
