#!/usr/bin/env bash
# Loads skarvers-server on loopback with 200 clients for 30 s against each store: SQLite in a fresh
# folder, then a throw-away PostgreSQL cluster. Not part of the test suite.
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

load() {  # load NAME DB_URL
  "$BUILD/skarvers-server" --db "$2" --listen "127.0.0.1:$PORT" --threads "$THREADS" --rate-address 0 --rate-client 0 \
    --access-log "$WORK/$1.log" &
  PID=$!
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$PORT/healthz" >/dev/null && break; sleep 0.1; done
  echo "== $1 (server threads $THREADS)"
  "$BUILD/skarvers-server-load" --url "http://127.0.0.1:$PORT" --db "$2" --clients "$CLIENTS" --seconds "$SECONDS_"
  kill "$PID"; wait "$PID" 2>/dev/null || true; PID=""
}

load sqlite "sqlite:$WORK/scores.db"
load postgresql "$(skarvers_pg_start "$WORK/pg")"
