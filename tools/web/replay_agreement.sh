#!/usr/bin/env bash
# Do the browser build and the desktop build play each other's replays to the same end? Both ways:
#   browser -> desktop: SECONDS of a seeded autopilot game recorded in headless Chromium
#                       (tools/web/test/replay_agreement.mjs record), played by the desktop build's --replay;
#   desktop -> browser: the same game recorded by the desktop build headless, played by the browser
#                       build (?replay=NAME&fast=1, tools/web/test/replay_agreement.mjs play).
# Prints one line per direction with its "replay" summary object.
# Usage: tools/web/replay_agreement.sh [SECONDS=60] [SEED=5] [VIEW=basic|third] [MODE=arcade|campaign]
#        tools/web/replay_agreement.sh --desktop-seeds N [SECONDS=60] [VIEW] [MODE]
#          desktop -> browser only, for seeds 1..N: the first games that did not match, then the count
# The builds: SKARVERS_WEB_BUILD (build-web/) and SKARVERS_DESKTOP_BUILD (build/).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="${SKARVERS_WEB_BUILD:-$here/../../build-web}"
desktop="${SKARVERS_DESKTOP_BUILD:-$here/../../build}"
seeds=0
if [ "${1:-}" = "--desktop-seeds" ]; then
  seeds="${2:?--desktop-seeds N}"
  shift 2
  set -- "${1:-60}" 0 "${2:-basic}" "${3:-arcade}"
fi
seconds="${1:-60}" seed="${2:-5}" view="${3:-basic}" mode="${4:-arcade}"
case "$view" in basic|third) ;; *) echo "VIEW: basic or third" >&2; exit 2 ;; esac
case "$mode" in arcade) game=() ;; campaign) game=(--enable-campaign --game-mode campaign) ;; *) echo "MODE: arcade or campaign" >&2; exit 2 ;; esac
work="$(mktemp -d /tmp/skarvers-replay-agreement.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
[ -d "$here/test/node_modules/playwright-core" ] || (cd "$here/test" && npm ci --no-audit --no-fund --silent)
label="seed $seed, $seconds s, $view, $mode"

if [ "$seeds" -gt 0 ]; then
  files=()
  for n in $(seq 1 "$seeds"); do
    mkdir -p "$work/d$n"
    "$desktop/skarvers" --headless --data-dir "$work/d$n" --start initgame --autopilot --seconds "$seconds" --seed "$n" \
      --view "$view" "${game[@]}" --log-level off >/dev/null
    f="$(ls "$work/d$n"/replays/game-*.skrv 2>/dev/null | tail -1 || true)"
    [ -n "$f" ] && files+=("$f")
  done
  [ "${#files[@]}" -gt 0 ] || { echo "desktop -> browser ($seeds seeds, $seconds s, $view, $mode): no game kept a replay"; exit 0; }
  node "$here/test/replay_agreement.mjs" play "$web" "${files[@]}" >"$work/played" || true
  grep -v '"matches": true' "$work/played" | head -5 || true  # the first few that did not
  echo "desktop -> browser ($seeds seeds, $seconds s, $view, $mode): $(grep -c '"matches": true' "$work/played") of ${#files[@]} kept replays play to the same end"
  exit 0
fi

replay_line() { grep -o '"replay": {.*' || echo "(no replay summary)"; }

if node "$here/test/replay_agreement.mjs" record "$web" "$work/browser.skrv" "$seconds" "$seed" "$view" "$mode" >/dev/null; then
  echo "browser -> desktop ($label): $("$desktop/skarvers" --headless --replay "$work/browser.skrv" --summary --log-level off | replay_line)"
else
  echo "browser -> desktop ($label): the browser kept no replay"
fi

mkdir -p "$work/data"
"$desktop/skarvers" --headless --data-dir "$work/data" --start initgame --autopilot --seconds "$seconds" --seed "$seed" \
  --view "$view" "${game[@]}" --log-level off >/dev/null
recorded="$(ls "$work"/data/replays/game-*.skrv 2>/dev/null | tail -1 || true)"
if [ -n "$recorded" ]; then
  echo "desktop -> browser ($label): $(node "$here/test/replay_agreement.mjs" play "$web" "$recorded" | replay_line)"
else
  echo "desktop -> browser ($label): the desktop kept no replay"
fi
