#!/bin/bash
# Draws the interface pictures: every SVG under assets-src/textures becomes a PNG at the size the SVG
# declares (the size the game draws it at), at the same path under Textures/ in the output folder; the
# application icon (assets-src/icons, for the desktop's menus) goes to Icons/ the same way.
#
#   tools/textures/make_textures.sh          # writes assets/Textures/... and assets/Icons/...
#   tools/textures/make_textures.sh DIR      # writes DIR/Textures/... and DIR/Icons/... instead
#
# The outputs are committed; a run on the same sources gives the same pixels. Needs rsvg-convert
# (librsvg2-bin).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dest="${1:-$root/assets}"

command -v rsvg-convert >/dev/null || { echo "make_textures.sh: rsvg-convert not found (librsvg2-bin)" >&2; exit 1; }

draw() {  # draw SOURCE_FOLDER OUTPUT_FOLDER
  (cd "$1" && find . -name '*.svg' -print0 | sort -z | while IFS= read -r -d '' svg; do
    rel="${svg#./}"
    png="$2/${rel%.svg}.png"
    mkdir -p "$(dirname "$png")"
    rsvg-convert --format=png --output="$png" "$rel"
  done)
}
draw "$root/assets-src/textures" "$dest/Textures"
draw "$root/assets-src/icons" "$dest/Icons"
