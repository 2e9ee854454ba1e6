#!/usr/bin/env bash
# End to end against the development server: one player signs up and opens a room from the room
# list; a second player signs up, finds that room listed with its creator seated, and sits down
# in it; the server seats both, and the second client's table shows them both.
#
#   lobby_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR
#
# TAMBLOR_E2E_SHOTS=DIR also saves a half-size screenshot of the room list there (lobby.png).
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"

# The players' passwords stay out of the desktop's secret service: its entries are the same for
# every data directory, so storing them would replace those of another client (or test) of this
# session. Without one the clients log in all the same and keep nothing.
unset DBUS_SESSION_BUS_ADDRESS

# No bots, so the new room holds just the two players; ordinary speed, so nobody is timed out
# of the table while the list is checked.
start_server --bots 0
stamp=$(date +%s%N | tail -c 7)
creator=host$stamp guest=join$stamp
client_dir "$work/host"
client_dir "$work/guest"
password="Pw${RANDOM}x${RANDOM}Secret"

player() {  # OUT USER STEP-FILES... -- MORE PLACEHOLDERS
  local out=$1 user=$2
  shift 2
  local files=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do files+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  script "$out" signup_login.txt "${files[@]}" -- "USER=$user" "NICK=${user^}" "PASSWORD=$password" "$@"
}

# The creator stays in the list until the guest is done.
# In the background as the timeout's own process, so that stopping it stops the client too.
timeout 90 "$client" --headless --data-dir "$work/host" --script "$(player host.txt "$creator" lobby_create.txt -- STAY=60)" \
  >"$work/runhost.out" 2>"$work/runhost.err" &
host_pid=$!
room=""
for _ in $(seq 1 300); do
  room=$(sed -n 's/^[0-9:.]* *D user [0-9]* created room \([0-9]*\)$/\1/p' "$work/server.out" | head -n1)
  [ -n "$room" ] && break
  kill -0 "$host_pid" 2>/dev/null || fail "the creator's client ended before a room was made: $(grep -m1 '^script line' "$work/runhost.err")"
  sleep 0.1
done
[ -n "$room" ] || fail "no room was created within 30 s"
echo "ok: ${creator^} opened room $room from the room list"
[ "$room" -lt 9 ] || fail "room $room is beyond the first page dots this test taps"

run_client runguest "$work/guest" \
  "$(player guest.txt "$guest" lobby_enter.txt -- ROOM="$room" CREATOR="${creator^}" TABLE="$work/guest_table.txt")" ||
  fail "the guest's entry: $(grep -m1 '^script line' "$work/runguest.err")"
kill "$host_pid" 2>/dev/null
wait "$host_pid" 2>/dev/null

grep -Eq "^([0-9:.]+ )?D user [0-9]+ entered room $room\$" "$work/server.out" || fail "the server did not seat the guest in room $room"
grep -q "Loading 4_HoldemPlay for room $room" "$work/guest/tamblor.log" || fail "the guest's client did not load the table"
grep -qP "^Canvas/Seats/Seat[1-8]/Plate/UserNameText\t\"${creator^}\"\$" "$work/guest_table.txt" ||
  fail "the guest's table does not show ${creator^} seated: $(grep UserNameText "$work/guest_table.txt" | tr "\t" " " | head -n 9)"
echo "ok: ${guest^} saw room $room with ${creator^} in it, sat down, and both sit at that table"
exit 0
