#!/bin/bash
# Speaks every voice line of the game with espeak-ng and turns it into a robot radio voice with sox:
# a slightly lowered pitch, a narrow telephone band, light overdrive, a buzzing amplitude wobble and
# a touch of chorus, squeezed by a compander, between two squelch clicks. Every line is brought to the
# same RMS with its peak kept at or below -1 dBFS, and written as 16-bit mono 22050 Hz WAV to
# assets/Sounds/vocoder/vocoder_<line>.wav (the game plays "vocoder/vocoder_" + line).
#
#   tools/sounds/voice.sh            # writes assets/Sounds/vocoder/...
#   tools/sounds/voice.sh --out DIR  # writes DIR/vocoder/... instead
#
# The result depends on the espeak-ng release (1.51 on Debian 12); sox runs with -R so the
# processing itself repeats exactly.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/assets/Sounds"
case "$#:${1:-}" in
  0:) ;;
  2:--out) out="$2" ;;
  *) echo "usage: voice.sh [--out DIR]" >&2; exit 2 ;;
esac
dest="$out/vocoder"

VOICE="en-us+m3"
SPEED=148           # words per minute: a little measured, like a flight computer
PITCH=38            # espeak's 0..99 base pitch
RATE=22050
TARGET_RMS_DB=-24   # every line's RMS (squelch and pauses included), beside the effects
PEAK_CEILING_DB=-1  # no line's peak above this

# line name (the file's) | the words spoken (SSML: a line may slow itself down with <prosody>)
LINES=(
  "advancing|Advancing."
  "good_work|Good work."
  "keep_going|Keep going!"
  "keep_it_up|Keep it up!"
  "mission_complete|Mission complete."
  "nice_work|Nice work."
  "very_nice|Very nice."
  "well_done|Well done."
  "mission_terminated|Mission terminated."
  "game_over|Game over."
  "navigation_error|Navigation error."
  "no|<prosody rate=\"55%\">No!</prosody>"
  "terminated1|Terminated."
  "the_humanity|Oh, the humanity!"
  "wipeout|Wipeout!"
  "double_shots|Double shots!"
  "triple_shots|Triple shots!"
  "multiplier|Multiplier!"
)

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "voice.sh: $tool is missing (apt-get install espeak-ng sox)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"

SOX=(sox -R -V1)

# The radio's squelch: a hard click into a short burst of band-limited hiss. The closing one is the
# same burst played backwards, so the line ends on the click. Both sit a few milliseconds inside the
# file, so the click is the square's own edge and the file itself starts and ends on silence.
"${SOX[@]}" -n -r "$RATE" -c 1 -b 16 "$work/click.wav" synth 0.003 square 1800 gain -6
"${SOX[@]}" -n -r "$RATE" -c 1 -b 16 "$work/hiss.wav" synth 0.07 whitenoise sinc 1200-4500 fade q 0 0.07 0.06 gain -20
"${SOX[@]}" "$work/click.wav" "$work/hiss.wav" "$work/open.wav" pad 0.005 0
"${SOX[@]}" "$work/open.wav" "$work/close.wav" reverse

# One stat of sox's `stats` report, in dB.
stat_db() { "${SOX[@]}" "$1" -n stats 2>&1 | awk -v key="$2" '$0 ~ key { print $NF; exit }'; }

for entry in "${LINES[@]}"; do
  name="${entry%%|*}"
  text="${entry#*|}"
  espeak-ng -m -v "$VOICE" -s "$SPEED" -p "$PITCH" -w "$work/raw.wav" "$text"
  # Trim espeak's silences (a pass of its own: the fade after it needs the trimmed length), then:
  # pitch down, telephone band, grit, a 60 Hz wobble that buzzes like a ring modulator, a little
  # chorus, and a compander that evens the syllables out.
  "${SOX[@]}" "$work/raw.wav" "$work/trimmed.wav" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse
  "${SOX[@]}" "$work/trimmed.wav" -r "$RATE" "$work/voice.wav" \
    fade q 0.005 -0 0.02 \
    pitch -180 \
    sinc 300-3400 \
    overdrive 12 20 \
    tremolo 60 45 \
    chorus 0.8 0.9 22 0.35 0.3 1.5 -t \
    compand 0.005,0.12 6:-60,-60,-36,-18,-12,-9,0,-6 -4 -60 0.005 \
    sinc 300-3600 \
    pad 0.02 0.04
  "${SOX[@]}" "$work/open.wav" "$work/voice.wav" "$work/close.wav" "$work/line.wav"
  rms="$(stat_db "$work/line.wav" "RMS lev dB")"
  peak="$(stat_db "$work/line.wav" "Pk lev dB")"
  gain="$(awk -v t="$TARGET_RMS_DB" -v r="$rms" -v c="$PEAK_CEILING_DB" -v p="$peak" \
    'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')"
  "${SOX[@]}" "$work/line.wav" -b 16 -c 1 -r "$RATE" "$dest/vocoder_$name.wav" gain "$gain"
  printf '%-20s %-40s rms %6s dB  peak %6s dB  gain %6s dB\n' "$name" "\"$text\"" "$rms" "$peak" "$gain"
done
