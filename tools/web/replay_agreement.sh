#!/usr/bin/env bash
# Does a game recorded by the browser build play back the same in the desktop build? Records SECONDS of a
# seeded autopilot game in headless Chromium (tools/web/test/replay_agreement.mjs), then plays the file
# with the desktop build's --replay and prints its "replay" summary.
# Usage: tools/web/replay_agreement.sh [WEB_BUILD_DIR=build-web] [DESKTOP_BUILD_DIR=build] [SECONDS=60] [SEED=5]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="${1:-$here/../../build-web}"
desktop="${2:-$here/../../build}"
out="$(mktemp /tmp/skarvers-browser-replay.XXXXXX.skrv)"
trap 'rm -f "$out"' EXIT
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
[ -d "$here/test/node_modules/playwright-core" ] || (cd "$here/test" && npm ci --no-audit --no-fund --silent)
node "$here/test/replay_agreement.mjs" "$web" "$out" "${3:-60}" "${4:-5}"
"$desktop/skarvers" --headless --replay "$out" --summary --log-level off | grep -o '"replay": {.*'
