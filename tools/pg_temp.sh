# A throw-away PostgreSQL 15 cluster for tests, benchmarks and the scale-out demonstration: its data
# and socket under one folder in /tmp, listening on the socket only, trust authentication for the
# cluster's own user and no password anywhere. Source it; it defines functions only.
#   skarvers_pg_start DIR   starts the cluster in DIR (made if missing); prints its URL
#   skarvers_pg_stop DIR    stops it (the folder stays; remove it yourself)
# initdb refuses to run as root: as root the cluster runs as the "postgres" system user of Debian's
# package, otherwise as the caller.

SKARVERS_PG_BIN="${SKARVERS_PG_BIN:-/usr/lib/postgresql/15/bin}"

skarvers_pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

skarvers_pg_start() {
  local dir="$1" user
  mkdir -p "$dir/socket"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$dir"; user=postgres; else user="$(id -un)"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    skarvers_pg_as_owner "$SKARVERS_PG_BIN/initdb" -D "$dir/data" -U "$user" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; return 1; }
  fi
  skarvers_pg_as_owner "$SKARVERS_PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -k $dir/socket -c max_connections=300 -c fsync=on" start >/dev/null \
    || { cat "$dir/server.log" >&2; return 1; }
  echo "postgresql://$user@/postgres?host=$dir/socket"
}

skarvers_pg_stop() {
  skarvers_pg_as_owner "$SKARVERS_PG_BIN/pg_ctl" -D "$1/data" -m fast -w stop >/dev/null 2>&1 || true
}
