#!/usr/bin/env bash
# Builds the Debian packages skarvers and skarvers-server from one Release build into dist/, and checks
# them with lintian (errors fail; the kept warnings are listed in the README).
#
#   tools/package.sh [BUILD_DIR]      BUILD_DIR defaults to build-release
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
skarvers_ensure_packages "${SKARVERS_PACKAGING_PACKAGES[@]}"
dir="${1:-build-release}"

skarvers_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DSKARVERS_TESTS=OFF -DSKARVERS_BENCH=OFF -DSKARVERS_SERVER=ON \
  -DSKARVERS_INSTALL_GAMEDIR=games -DSKARVERS_INSTALL_FONT_LINKS=ON
skarvers_build "$dir" skarvers skarvers-server manpages
rm -rf "$dir/packages"
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }

mkdir -p dist
rm -f dist/*.deb
cp "$dir"/packages/*.deb dist/
lintian --fail-on error dist/*.deb
ls dist/*.deb
