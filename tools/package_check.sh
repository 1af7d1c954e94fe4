#!/usr/bin/env bash
# Checks the packages of dist/ the way a user meets them: installs both with apt-get, plays a headless
# minute with the installed game, runs the installed server as its unit says (under systemd where
# systemd runs, else the unit's own command line as the unit's user), posts a score and reads it back,
# then purges both packages and checks that nothing of theirs is left: files, user, state, settings.
#
#   sudo tools/package_check.sh        (after tools/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package_check: needs root (apt-get, the service's user)" >&2; exit 1; }
game_deb="$(ls "$PWD"/dist/skarvers_*.deb)"
server_deb="$(ls "$PWD"/dist/skarvers-server_*.deb)"
for p in skarvers skarvers-server; do
  if dpkg -s "$p" >/dev/null 2>&1; then echo "package_check: $p is installed already; not touching it" >&2; exit 1; fi
done

work="$(mktemp -d /tmp/skarvers-package.XXXXXX)"
server_pid=""
under_systemd=false
[ -d /run/systemd/system ] && under_systemd=true
purge_installed() {  # dpkg forgets a removed package that had no settings files, so purge what it knows
  local p
  for p in skarvers skarvers-server; do
    if dpkg-query -W "$p" >/dev/null 2>&1; then dpkg --purge "$p" >/dev/null 2>&1 || true; fi
  done
}
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  $under_systemd && systemctl stop skarvers-server 2>/dev/null || true
  purge_installed
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package_check: $*" >&2; exit 1; }

echo "installing $(basename "$game_deb") and $(basename "$server_deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$game_deb" "$server_deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
dpkg -L skarvers skarvers-server | sort -u >"$work/files"

# The game: its data folder is the system's, and a headless minute plays with every sound found.
game_bin=/usr/games/skarvers   # Debian's folder for games, on a player's PATH
[ -x "$game_bin" ] || fail "no $game_bin"
data="$("$game_bin" --version | sed -n 's/^data: //p')"
[ "$data" = /usr/share/skarvers ] || fail "the installed game reads its data from '$data'"
summary="$(SDL_AUDIODRIVER=dummy "$game_bin" --headless --autopilot --start initgame --seconds 60 --summary \
           --data-dir "$work/store" | grep '^{')"
echo "$summary" | grep -q '"sounds_missing": \[\]' || fail "sounds missing: $summary"
echo "$summary" | grep -q '"scene": "playing_micro"' || fail "not playing: $summary"
[ -e /usr/share/man/man6/skarvers.6.gz ] || fail "no man page for skarvers"
echo "game: played a headless minute from /usr/share/skarvers"

# The server, on a free port, as its unit runs it.
unit=/lib/systemd/system/skarvers-server.service
[ -e "$unit" ] || unit=/usr/lib/systemd/system/skarvers-server.service
[ -e "$unit" ] || fail "no systemd unit installed"
getent passwd skarvers-server >/dev/null || fail "the package made no skarvers-server user"
if command -v systemd-analyze >/dev/null; then
  systemd-analyze verify --man=no "$unit" || fail "systemd-analyze finds fault with the unit"
fi
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
sed -i "s|^SKARVERS_SERVER_ARGS=.*|SKARVERS_SERVER_ARGS=\"--listen 127.0.0.1:$port\"|" /etc/default/skarvers-server
if $under_systemd && systemctl is-system-running >/dev/null 2>&1; then
  systemctl start skarvers-server || { journalctl -u skarvers-server --no-pager | tail -20; fail "the unit did not start"; }
  echo "server: started by systemd"
else
  # No systemd here: the unit's command line, environment file, user and state folder by hand.
  user="$(sed -n 's/^User=//p' "$unit")"
  exec_start="$(sed -n 's/^ExecStart=//p' "$unit")"
  env_file="$(sed -n 's/^EnvironmentFile=//p' "$unit")"
  state="/var/lib/$(sed -n 's/^StateDirectory=//p' "$unit")"
  install -d -o "$user" -g "$user" -m 0750 "$state"
  set -a; . "$env_file"; set +a
  # shellcheck disable=SC2086  # the unit splits $SKARVERS_SERVER_ARGS into words, as this does
  (cd "$state" && exec runuser -u "$user" -- ${exec_start%% *} $SKARVERS_SERVER_ARGS) >"$work/server.log" 2>&1 &
  server_pid=$!
  echo "server: started as '$user' with the unit's command line (no systemd on this machine)"
fi
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/healthz" >/dev/null && break; sleep 0.1; done
curl -sf "http://127.0.0.1:$port/healthz" >/dev/null || { cat "$work/server.log" >&2 || true; fail "the server does not answer"; }

game=org.skarvers.arcade-hszunnbasic
score="Score:31337 | Time:420 | Wave:9"
curl -sf "http://127.0.0.1:$port/logscore" --data-urlencode "gameid=$game" --data-urlencode "platform=Linux(1x1x96)" \
  --data-urlencode "builddate=20231202-1240" --data-urlencode "userid=package-check" --data-urlencode "appevent=$score" >/dev/null \
  || fail "posting a score failed"
best="$(curl -sf "http://127.0.0.1:$port/getbestx?gameid=$game")"
[ "$best" = "$score" ] || fail "the server answered '$best' for the score just posted"
ls /var/lib/skarvers-server/scores.db >/dev/null || fail "the store is not in the state folder"
echo "server: posted '$score' and read it back"

# Remove, then purge: nothing of either package is left.
if [ -n "$server_pid" ]; then kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""; fi
$under_systemd && systemctl stop skarvers-server 2>/dev/null || true
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq skarvers skarvers-server >/dev/null
[ -e /var/lib/skarvers-server/scores.db ] || fail "removing (not purging) the server dropped its scores"
purge_installed
left=()
while read -r f; do
  [ -d "$f" ] && continue
  { [ -e "$f" ] || [ -L "$f" ]; } && left+=("$f")
done <"$work/files"
for f in /var/lib/skarvers-server /etc/default/skarvers-server; do [ -e "$f" ] && left+=("$f"); done
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
getent passwd skarvers-server >/dev/null && fail "the skarvers-server user is left after purge"
getent group skarvers-server >/dev/null && fail "the skarvers-server group is left after purge"
echo "package check passed: installed, played, served, purged clean"
