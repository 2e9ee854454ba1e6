#!/usr/bin/env bash
# Back in the seat after a dropped link, end to end against the development server (three bots
# in room 1, timers sped up).
#
#   reseat_e2e.sh TAMBLOR DEVSERVER LINK_PROXY SCRIPT_DIR cut|restart|blackhole
#
# cut:     through the link proxy (300 ms ± 100 ms each way). A 3 s silence must not move the
#          player; then the proxy resets the link and he must be back in the same seat with the
#          chips the server kept (less a blind the table may have taken meanwhile) within 10 s.
# blackhole: the proxy swallows every byte of the link and keeps both sockets open (a network
#          gone without FIN or RST). The client gives the link up after its pings go unanswered,
#          the server a little later; the client's login meanwhile is answered "overlap" and
#          asked again until the server let go. Back in the same seat within 45 s.
# restart: the dev server is killed (SIGKILL) at the table and started again 5 s later on the
#          same ports; the player must be back at the table within 10 s of its return.
# TAMBLOR_E2E_SHOTS=DIR keeps the screenshot of the dimmed table during the outage there.
# TAMBLOR_E2E_LAYOUT=wide takes it on the landscape canvas.
# Prints the measured recovery times. Exit 77: no desktop secret service, so no automatic login.
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
proxy=${3:?link proxy binary}
scripts=${4:?folder of the step scripts}
mode=${5:?cut, restart or blackhole}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"

mkdir -p "$work/server"
cat >"$work/server/devserver.json" <<JSON
{ "startWallet": 500000000, "passwordHashCost": "min" }
JSON
server_args=(--bots 3 --seed 7 --speed 4 --turn-seconds 8)
start_server "${server_args[@]}"
[ "$mode" != restart ] && start_proxy --delay 300 --jitter 100 --seed 3

data="$work/client"
client_dir "$data"
log="$data/tamblor.log"
user=r$(date +%s%N | tail -c 10)
password="Pw${RANDOM}x${RANDOM}Seat"
steps=$(script steps.txt table_signup.txt reseat_table.txt -- "USER=$user" "NICK=${user^}" "PASSWORD=$password")
# TAMBLOR_E2E_LAYOUT=wide runs the same steps on the landscape canvas (the screenshot at its shape).
layout_args=()
if [ "${TAMBLOR_E2E_LAYOUT:-tall}" = wide ]; then
  layout_args=(--layout wide)
  sed -i 's/^\(screenshot .*\) 540x960$/\1 960x540/' "$steps"
fi
env "${client_env[@]}" timeout 240 "$client" --headless "${layout_args[@]}" --data-dir "$data" --script "$steps" \
  >"$work/run.out" 2>"$work/run.err" &
client_pid=$!

# Seconds since midnight of "HH:MM:SS.fff" (the log's prefix) or of now.
seconds_of() { awk -F: '{ printf "%.3f", $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }
now() { seconds_of "$(date +%H:%M:%S.%N | cut -c1-12)"; }
# wait_log TEXT N S: until the client's log has N lines holding TEXT; fails after S seconds.
wait_log() {
  local end=$((SECONDS + $3)) n
  while n=$(grep -c -- "$1" "$log" 2>/dev/null); [ "${n:-0}" -lt "$2" ]; do
    kill -0 "$client_pid" 2>/dev/null || fail "the client ended while waiting for '$1'"
    [ "$SECONDS" -lt "$end" ] || fail "no '$1' (x$2) in the client's log within $3 s"
    sleep 0.05
  done
}
# The time of the Nth line holding TEXT in the client's log.
time_of() { seconds_of "$(grep -- "$1" "$log" | sed -n "${2}p" | cut -d' ' -f1)"; }
since() { awk -v a="$1" -v b="$2" 'BEGIN { d = b - a; if (d < 0) d += 86400; printf "%.1f", d }'; }

wait_log "History work - " 1 120
if grep -q 'Secret service unavailable' "$log"; then
  echo "skipped: no secret service, so the client cannot log in again by itself"
  exit 77
fi

if [ "$mode" = cut ]; then
  proxy_cmd silence 3
  sleep 4.5
  grep -q 'Taking the seat in room 1 again' "$log" && fail "a 3 s silence took the player off the table"
  grep -Eq 'D user [0-9]+ dropped' "$work/server.out" && fail "a 3 s silence dropped the player at the server"
  echo "ok: 3 s of silence, still in the seat"
  cut_at=$(now)
  proxy_cmd reset
elif [ "$mode" = blackhole ]; then
  cut_at=$(now)
  proxy_cmd blackhole
else
  cut_at=$(now)
  kill -KILL "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_pid=""
  sleep 5
  mv "$work/server.out" "$work/server-before.out"
  start_server "${server_args[@]}" --port "$game_port" --http-port "${http##*:}"
  cut_at=$(now)  # the recovery counts from the server's return
fi

wait_log "First snapshot of room 1" 2 90
back=$(since "$cut_at" "$(time_of "First snapshot of room 1" 2)")
wait "$client_pid" || fail "$mode: $(grep -m1 '^script line' "$work/run.err")"

if [ "$mode" != restart ]; then
  dropped=$(grep -Eo 'dropped; seat [0-9]+ kept with [0-9]+ chips' "$work/server.out" | head -n1)
  returned=$(grep -Eo 'back in room 1 at seat [0-9]+ with [0-9]+ chips' "$work/server.out" | head -n1)
  [ -n "$dropped" ] && [ -n "$returned" ] || fail "the server did not keep and give back the seat"
  read -r seat chips < <(sed 's/[^0-9]\+/ /g' <<<"$dropped")
  read -r _ seat2 chips2 < <(sed 's/[^0-9]\+/ /g' <<<"$returned")
  [ "$seat" = "$seat2" ] || fail "back at seat $seat2, left at seat $seat"
  lost=$((chips - chips2))
  # Away, the seat posts its blinds and is folded by time; a hand folded round to its big blind
  # wins it the small blind. So the change is whole small blinds, a few of them at most.
  if (( lost % 50000 != 0 || lost > 300000 || lost < -100000 )); then
    fail "left with $chips chips, back with $chips2"
  fi
  echo "ok: link $( [ "$mode" = cut ] && echo reset || echo black-holed ), back at seat $seat with $chips2 chips ($lost to blinds while away) after $back s"
  if [ "$mode" = blackhole ]; then
    overlaps=$(grep -c 'login result=overlap' "$log")
    echo "ok: $overlaps login(s) answered overlap on the way back, then let in"
  fi
else
  grep -Eq "D user [0-9]+ (entered|back in) room 1" "$work/server.out" || fail "the restarted server did not seat the player"
  echo "ok: dev server killed and back 5 s later; the player at the table $back s after its return"
fi
# The cut itself is an error line of the socket; nothing else may be.
errors=$(grep -E '^([0-9:.]+ )?E ' "$log" | grep -vEc 'Secret service unavailable|WebSocket: Connection to .* lost')
[ "$errors" -eq 0 ] || fail "the client's log has $errors error lines: $(grep -E '^([0-9:.]+ )?E ' "$log" | head -n 3)"
limit=10
[ "$mode" = blackhole ] && limit=45
awk -v b="$back" -v l="$limit" 'BEGIN { exit !(b <= l) }' || fail "back after $back s, more than $limit s"
exit 0
