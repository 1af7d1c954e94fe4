#!/usr/bin/env bash
# Loads skarvers-server on loopback: 200 clients for 30 s against each store (SQLite in a fresh
# folder, then a throw-away PostgreSQL cluster); the same posts while 1,000 slow connections are held
# open; the server's peak memory under a header flood and under many-range requests; and the memory
# that 10,000 idle connections take. Not part of the test suite.
# Usage: bench/server_load.sh [BUILD_DIR] [CLIENTS] [SECONDS] [SERVER_THREADS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/pg_temp.sh
BUILD="${1:-build}" CLIENTS="${2:-200}" SECONDS_="${3:-30}" THREADS="${4:-32}"
WORK="$(mktemp -d /tmp/skarvers-load.XXXXXX)"
chmod 755 "$WORK"
PID=""
cleanup() { [ -n "$PID" ] && kill "$PID" 2>/dev/null; wait 2>/dev/null || true; skarvers_pg_stop "$WORK/pg"; rm -rf "$WORK"; }
trap cleanup EXIT
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
ulimit -n "$(ulimit -Hn)"

serve() {  # serve NAME DB_URL [server options...]
  local name="$1" db="$2"; shift 2
  "$BUILD/skarvers-server" --db "$db" --listen "127.0.0.1:$PORT" --threads "$THREADS" --rate-address 0 --rate-client 0 \
    --access-log "$WORK/$name.log" "$@" &
  PID=$!
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$PORT/healthz" >/dev/null && break; sleep 0.1; done
}
memory() { awk -v k="$1:" '$1 == k { printf "%.1f MB", $2 / 1024 }' "/proc/$PID/status"; }
stop() { echo "server peak memory: $(memory VmHWM)"; kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""; }
load() {  # load NAME DB_URL [load options...]
  local name="$1" db="$2"; shift 2
  "$BUILD/skarvers-server-load" --url "http://127.0.0.1:$PORT" --db "$db" --seconds "$SECONDS_" "$@"
}

LITE="sqlite:$WORK/scores.db"
PG="$(skarvers_pg_start "$WORK/pg")"
for store in sqlite postgresql; do
  db="$LITE"; [ "$store" = postgresql ] && db="$PG"
  echo "== $store, $CLIENTS clients (server store threads $THREADS)"
  serve "$store" "$db"; load "$store" "$db" --clients "$CLIENTS"; stop
  echo "== $store, 50 clients while 1,000 slow connections are held open"
  serve "$store-slow" "$db" --max-per-address 0; load "$store" "$db" --clients 50 --slow 1000; stop
done

echo "== header flood: 8 connections streaming endless headers for 20 s"
serve flood "$LITE"; "$BUILD/skarvers-server-load" --url "http://127.0.0.1:$PORT" --hostile flood --clients 8 --seconds 20; stop
echo "== many ranges: 8 clients asking for a page with 5 KB of Range parts for 20 s"
serve ranges "$LITE"; "$BUILD/skarvers-server-load" --url "http://127.0.0.1:$PORT" --hostile ranges --clients 8 --seconds 20; stop

echo "== 10,000 idle connections (half a request line each)"
serve idle "$LITE" --max-per-address 0 --max-connections 20000 --header-timeout 120
before="$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$PID/status")"
"$BUILD/skarvers-server-load" --url "http://127.0.0.1:$PORT" --hostile idle --clients 10000 --seconds 10 &
LOADER=$!
sleep 8
during="$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$PID/status")"
wait "$LOADER"
awk -v b="$before" -v d="$during" 'BEGIN { per = (d - b) * 1024 / 10000;
  printf "resident before %.1f MB, holding 10,000: %.1f MB; %.0f bytes a connection, %.0f connections per GB\n",
         b / 1024, d / 1024, per, 2^30 / per }'
stop
