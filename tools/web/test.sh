#!/usr/bin/env bash
# Runs the browser test (tools/web/test/browser_test.mjs) on a build made by tools/web/build.sh, in
# Debian's Chromium; playwright-core comes from the npm registry into tools/web/test/node_modules/ once.
# Usage: tools/web/test.sh [BUILD_DIR]   (default build-web/)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-web}"
command -v chromium >/dev/null || { echo "chromium not found: apt-get install chromium" >&2; exit 1; }
[ -f "$build/index.html" ] || { echo "no browser build in $build: run tools/web/build.sh first" >&2; exit 1; }
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1  # the system Chromium only
if [ ! -d "$here/test/node_modules/playwright-core" ]; then
  (cd "$here/test" && npm ci --no-audit --no-fund --silent)
fi
exec node "$here/test/browser_test.mjs" "$build"
