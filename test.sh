#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
skarvers_ensure_packages
skarvers_configure build -DSKARVERS_TESTS=ON -DSKARVERS_BENCH=ON
skarvers_build build
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd build && ctest --output-on-failure -j "$(nproc)"
