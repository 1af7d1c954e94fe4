#!/bin/bash
# Draws the interface pictures: every SVG under assets-src/textures becomes a PNG at the size the SVG
# declares (the size the game draws it at), at the same path under Textures/ in the output folder.
#
#   tools/textures/make_textures.sh          # writes assets/Textures/...
#   tools/textures/make_textures.sh DIR      # writes DIR/Textures/... instead
#
# The outputs are committed; a run on the same sources gives the same pixels. Needs rsvg-convert
# (librsvg2-bin).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
sources="$root/assets-src/textures"
out="${1:-$root/assets}/Textures"

command -v rsvg-convert >/dev/null || { echo "make_textures.sh: rsvg-convert not found (librsvg2-bin)" >&2; exit 1; }

cd "$sources"
find . -name '*.svg' -print0 | sort -z | while IFS= read -r -d '' svg; do
  rel="${svg#./}"
  png="$out/${rel%.svg}.png"
  mkdir -p "$(dirname "$png")"
  rsvg-convert --format=png --output="$png" "$rel"
done
