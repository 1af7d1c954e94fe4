#!/bin/sh
# Checks the game's sound against its goals, as a player hears it:
#   - the menus and play within 6 dB of each other in loudness (RMS of a capture of each);
#   - the master limiter at work in under 5 % of busy play (autopilot play in the chase view);
#   - each play loop running at least 60 s before any phrase of it repeats.
# Captures through SDL's disk audio driver (tools/audio/capture_play.sh), so it needs a display: run
# it under `xvfb-run -a` without one. Takes about a minute and a half; exits 1 when a goal is missed.
#
#   tools/audio/check_goals.sh [BINARY]      # default build/skarvers
set -eu
here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-$here/../../build/skarvers}
log=$(mktemp)
made=$(mktemp -d)
trap 'rm -rf "$log" "$made"' EXIT

# One capture: prints "<loudness dBFS RMS> <limiter %>".
measure() {
    "$here/capture_play.sh" "$1" third "$binary" "$2" > "$log"
    cat "$log" >&2
    rm -f "$(sed -n 's/^capture: \([^ ]*\) .*/\1/p' "$log")"
    awk '/^loudness/ {l = $2} /^limiter/ {m = $2} END {print l, m}' "$log"
}

menus=$(measure 19 mainmenu)   # the main menu returns to the story after 20 s alone
play=$(measure 60 initgame)
# The committed music is Ogg Vorbis; the phrase tool reads WAV, so it hears the synthesiser's own output
# (which the sound-asset test shows the committed files to be).
/usr/bin/python3 "$here/../sounds/synth.py" --quiet --out "$made"
/usr/bin/python3 "$here/phrase_repeat.py" --at-least 60 "$made/music/music_game1.wav" "$made/music/music_game2.wav"
echo "menus: ${menus%% *} dBFS, play: ${play%% *} dBFS, limiter in play: ${play##* } %"
awk -v m="${menus%% *}" -v p="${play%% *}" -v lim="${play##* }" 'BEGIN {
    gap = p - m; if (gap < 0) gap = -gap
    ok = 1
    if (gap > 6) { print "FAIL: menus and play differ by " gap " dB (goal: 6 at most)"; ok = 0 }
    if (lim >= 5) { print "FAIL: the limiter works in " lim " % of play (goal: under 5)"; ok = 0 }
    if (ok) print "sound goals met: " gap " dB apart, limiter " lim " %"
    exit ok ? 0 : 1
}'
