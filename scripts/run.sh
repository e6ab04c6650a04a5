#!/usr/bin/env bash
# Installs what is needed, builds, lays out the program folder dist/Zelvio (program, a ready database in
# data/, report templates in rapor/) and starts the counter.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
BUILD_TYPE=Release bash "$here/scripts/build.sh" build-release -DZELVIO_TESTS=OFF -DZELVIO_BENCH=OFF -DZELVIO_WERROR=OFF
prefix="$here/dist/Zelvio"
cmake --install "$here/build-release" --prefix "$prefix"
# Creates data/ with the database only when it does not exist yet; an existing one is left alone.
"$prefix/zelvio-setup" --dir "$prefix" ${ZELVIO_ADMIN_PASSWORD:+--admin-password "$ZELVIO_ADMIN_PASSWORD"} \
  ${ZELVIO_SAMPLE_PRODUCTS:+--sample-products}
# The counter needs a display; on a machine without one, say where the program folder is instead.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$prefix/zelvio"
else
  echo "Program folder ready in $prefix; start the counter with $prefix/zelvio on the shop's desktop."
fi
