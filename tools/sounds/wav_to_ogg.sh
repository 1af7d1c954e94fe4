#!/usr/bin/env bash
# Turns the WAV files under assets/Sounds/ (or the folders given) into Ogg Vorbis beside them and removes
# the WAVs. The game finds a clip by its resource path without the extension, so "Sounds/laser" plays
# laser.ogg as it played laser.wav. Run it after any generator here writes new WAVs; a folder without
# WAVs is left as it is, so a second run changes nothing.
#
# Usage: tools/sounds/wav_to_ogg.sh [FOLDER...]     (needs oggenc, Debian's vorbis-tools)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v oggenc >/dev/null || { echo "oggenc not found: apt-get install vorbis-tools" >&2; exit 1; }
[ $# -gt 0 ] || set -- "$root/assets/Sounds"

# Quality 4 (about 64 kbit/s for these mono files) keeps the effects' transients and the music clean;
# a fixed stream serial makes the output the same on every run of one oggenc release.
quality=4
count=0
while IFS= read -r -d '' wav; do
  ogg="${wav%.*}.ogg"
  oggenc --quiet --quality "$quality" --serial 1 -o "$ogg.tmp" "$wav"
  mv "$ogg.tmp" "$ogg"
  rm "$wav"
  count=$((count + 1))
done < <(find "$@" -type f -iname '*.wav' -print0 | sort -z)
echo "converted $count WAV file(s) to Ogg Vorbis"
