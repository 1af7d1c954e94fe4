#!/usr/bin/env bash
# Plays N seeded games per view and in the campaign, records each, plays each replay again headless and
# counts those that end as recorded. Windowed runs (real frame steps under a virtual display) with
# --window. Four games at a time. SKARVERS_KEEP_MISMATCHES=DIR keeps the replays that did not.
# Usage: tools/dev/replay_determinism.sh BUILD_DIR [N=100] [SECONDS=90] [--window]   (SKARVERS_KINDS="third" for one kind)
set -euo pipefail
bin="$(cd "${1:?build dir}" && pwd)/skarvers"
n="${2:-100}"
seconds="${3:-90}"
window="${4:-}"
work="$(mktemp -d /tmp/skarvers-determinism.XXXXXX)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

one() {  # KIND SEED
  local kind="$1" seed="$2" dir="$work/$1-$2" args
  case "$kind" in
    basic) args="--view basic" ;;
    third) args="--view third" ;;
    campaign) args="--enable-campaign --game-mode campaign" ;;
  esac
  if [ -n "$window" ]; then
    xvfb-run -a "$bin" --data-dir "$dir" --start initgame --autopilot --seconds "$seconds" --seed "$seed" $args --window 640x360 >/dev/null 2>&1
  else
    "$bin" --headless --data-dir "$dir" --start initgame --autopilot --seconds "$seconds" --seed "$seed" $args >/dev/null 2>&1
  fi
  local games=0 ok=0
  for f in "$dir"/replays/game-*.skrv; do
    [ -f "$f" ] || continue
    games=$((games + 1))
    if "$bin" --headless --replay "$f" --summary 2>/dev/null | grep -q '"replay": {"matches": true'; then
      ok=$((ok + 1))
    elif [ -n "${SKARVERS_KEEP_MISMATCHES:-}" ]; then
      mkdir -p "$SKARVERS_KEEP_MISMATCHES" && cp "$f" "$SKARVERS_KEEP_MISMATCHES/$kind-$seed-$(basename "$f")"
    fi
  done
  echo "$kind $seed $games $ok"
  rm -rf "$dir"
}
export -f one
export bin work seconds window

for kind in ${SKARVERS_KINDS:-basic third campaign}; do
  seq 1 "$n" | xargs -P 4 -I{} bash -c "one $kind {}" > "$work/$kind.txt"
  awk -v k="$kind" '{runs++; games += $3; ok += $4; if ($3 > 0 && $3 == $4) whole++}
    END {printf "%s: %d runs, %d games recorded, %d replayed to the same end; runs whose every game did: %d of %d\n", k, runs, games, ok, whole, runs}' "$work/$kind.txt"
done
