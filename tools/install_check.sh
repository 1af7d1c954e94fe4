#!/usr/bin/env bash
# Installs a build into a temporary prefix, then checks the installed game: it names the prefix's data
# folder as its own, plays SECONDS of headless autopilot from there with every sound it asks for
# found, and the desktop files are in place (validated when appstreamcli is there).
#
#   tools/install_check.sh BUILD_DIR [SECONDS]
set -euo pipefail
build="$1"
seconds="${2:-60}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

fail() { echo "install_check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/skarvers share/skarvers/AllVarpods.txt share/skarvers/Fonts/DejaVuSans.ttf \
         share/applications/org.skarvers.arcade.desktop share/metainfo/org.skarvers.arcade.metainfo.xml \
         share/icons/hicolor/256x256/apps/org.skarvers.arcade.png share/icons/hicolor/scalable/apps/org.skarvers.arcade.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done

data="$("$prefix/bin/skarvers" --version | sed -n 's/^data: //p')"
[ "$data" = "$(cd "$prefix/share/skarvers" && pwd -P)" ] || fail "the installed game reads its data from '$data'"

summary="$("$prefix/bin/skarvers" --headless --autopilot --start initgame --seconds "$seconds" --summary \
           --data-dir "$prefix/store" | grep '^{')"
echo "$summary" | grep -q '"sounds_missing": \[\]' || fail "sounds missing: $summary"
echo "$summary" | grep -q '"scene": "playing_micro"' || fail "not playing: $summary"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.skarvers.arcade.metainfo.xml" >/dev/null \
    || fail "the AppStream metadata does not validate"
fi
echo "install_check: $(du -sh "$prefix" | cut -f1) installed; played $seconds s from $prefix"
