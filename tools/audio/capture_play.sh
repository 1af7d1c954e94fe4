#!/bin/sh
# Captures what the game's mixer sends to the sound card during windowed autopilot play (or on the
# menus), through SDL's disk audio driver, and reports its levels (tools/audio/mix_levels.py).
#
#   tools/audio/capture_play.sh [SECONDS] [VIEW] [BINARY] [SCENE]
#       defaults: 60 third build/skarvers initgame; SCENE mainmenu (or intro2) captures the menus,
#       which the autopilot leaves alone there
#
# Needs a display (run it under `xvfb-run -a` without one). The capture stays in $TMPDIR, named below.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
view=${2:-third}
binary=${3:-$here/../../build/skarvers}
scene=${4:-initgame}
out=${TMPDIR:-/tmp}/skarvers-capture-$$.raw
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
pilot=--autopilot
[ "$scene" = initgame ] || pilot=
echo "capture: $out ($seconds s of $scene, $view view)"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$binary" --start "$scene" $pilot --view "$view" \
    --seconds "$seconds" --seed 7 --data-dir "$data" --log-level warning
/usr/bin/python3 "$here/mix_levels.py" "$out"
