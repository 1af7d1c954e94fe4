#!/usr/bin/env bash
# The scale-out path on one machine: a throw-away PostgreSQL cluster, two skarvers-server instances
# on it (as two hosts behind a load balancer would be), a score posted to the first and the best
# read from the second. Exits 0 when the second answers the first's score.
# Usage: tools/dev/scale_out.sh [BUILD_DIR]   (default build; needs Debian's postgresql package)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/pg_temp.sh
BUILD="${1:-build}"
SERVER="$BUILD/skarvers-server"
WORK="$(mktemp -d /tmp/skarvers-scale.XXXXXX)"
chmod 755 "$WORK"  # the cluster may run as another user
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  skarvers_pg_stop "$WORK/pg"
  rm -rf "$WORK"
}
trap cleanup EXIT

DB="$(skarvers_pg_start "$WORK/pg")"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
PORTS=("$(free_port)" "$(free_port)")
for i in 0 1; do
  SKARVERS_SERVER_DB="$DB" "$SERVER" --listen "127.0.0.1:${PORTS[$i]}" --access-log "$WORK/access$i.log" &
  PIDS+=($!)
done
for p in "${PORTS[@]}"; do
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$p/healthz" >/dev/null && break; sleep 0.1; done
done

GAME=org.skarvers.arcade-hszunnbasic
SCORE="Score:31337 | Time:420 | Wave:9"
curl -sf "http://127.0.0.1:${PORTS[0]}/logscore" --data-urlencode "gameid=$GAME" --data-urlencode "platform=Linux(1x1x96)" \
  --data-urlencode "builddate=20231202-1240" --data-urlencode "userid=scale-out-check" --data-urlencode "appevent=$SCORE" >/dev/null
BEST="$(curl -sf "http://127.0.0.1:${PORTS[1]}/getbestx?gameid=$GAME")"
echo "posted to :${PORTS[0]}: $SCORE"
echo "best from :${PORTS[1]}: $BEST"
[ "$BEST" = "$SCORE" ] || { echo "scale-out check FAILED" >&2; exit 1; }
echo "scale-out check passed: two instances share one PostgreSQL store"
