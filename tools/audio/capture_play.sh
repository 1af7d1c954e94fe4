#!/bin/sh
# Captures what the game's mixer sends to the sound card during windowed autopilot play, through SDL's
# disk audio driver, and reports its levels (tools/audio/mix_levels.py).
#
#   tools/audio/capture_play.sh [SECONDS] [VIEW] [BINARY]     # defaults: 60 third build/skarvers
#
# Needs a display (run it under `xvfb-run -a` without one). The capture stays in $TMPDIR, named below.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
view=${2:-third}
binary=${3:-$here/../../build/skarvers}
out=${TMPDIR:-/tmp}/skarvers-capture-$$.raw
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo "capture: $out ($seconds s of autopilot play, $view view)"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$binary" --start initgame --autopilot --view "$view" \
    --seconds "$seconds" --seed 7 --data-dir "$data" --log-level warning
/usr/bin/python3 "$here/mix_levels.py" "$out"
