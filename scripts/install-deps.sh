#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need. Safe to run again.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-translations-l10n libqt6opengl6-dev
  libmariadbd-dev
  # The tests of server mode start a MariaDB server of their own: the server programs only, without
  # the system service and its option files (mariadb-install-db needs my_print_defaults).
  mariadb-server-core mariadb-client-core
  libzint-dev libxlsxwriter-dev libfreexl-dev libminizip-dev
  socat zbar-tools poppler-utils unzip
  clang libclang-rt-14-dev
  xvfb xauth
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
