#!/usr/bin/env bash
# Installs what is missing, builds, and plays. Without a display the autopilot plays a headless
# minute and prints a summary of the run. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
skarvers_ensure_packages
skarvers_configure build
skarvers_build build skarvers
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/skarvers "$@"
fi
echo "No display found: the autopilot plays one minute headless."
exec build/skarvers --headless --autopilot --start initgame --seconds 60 --summary "$@"
