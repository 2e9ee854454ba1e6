#!/usr/bin/env bash
# End to end against the development server: an operator message (from devserver.json) pops up
# after login, a bought avatar is stored and worn, and the inbox lists the mailbox.
#
#   mail_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR
#
# TAMBLOR_E2E_SHOTS=DIR also saves half-size screenshots of the pop-up, the shop and the inbox.
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"
command -v sqlite3 >/dev/null || { echo "SKIPPED: sqlite3 is not installed"; exit 77; }
unset DBUS_SESSION_BUS_ADDRESS  # nothing of this run goes into the session's secret service

message="Сайн байна уу! Шинэ аватарууд дэлгүүрт ирлээ."
mkdir -p "$work/server"
cat >"$work/server/devserver.json" <<EOF2
{ "operatorMessages": ["$message"], "readMessages": 24 }
EOF2
start_server --bots 0
user=mail$(date +%s%N | tail -c 7)
client_dir "$work/player"
password="Pw${RANDOM}x${RANDOM}Secret"

run_client run "$work/player" \
  "$(script player.txt signup_login.txt mail_flow.txt -- "USER=$user" "NICK=${user^}" "PASSWORD=$password" "MESSAGE=$message")" ||
  fail "the mail and shop run: $(grep -m1 '^script line' "$work/run.err")"
echo "ok: the operator message popped up, avatar 6 was bought, the inbox listed its newest page"
grep -Eq "send get message page : 0$" "$work/player/tamblor.log" || fail "the inbox asked for no page"

kill "$server_pid" 2>/dev/null
wait "$server_pid" 2>/dev/null
server_pid=""
db=$(find "$work/server" -name '*.db' -o -name '*.sqlite' | head -n1)
[ -n "$db" ] || fail "no database in the server's data directory"
row=$(sqlite3 "$db" "SELECT avatar || ' ' || cash FROM users WHERE id = '$user'")
[ "$row" = "5 600" ] || fail "avatar and cash after the purchase: $row"
unread=$(sqlite3 "$db" "SELECT count(*) FROM mail m JOIN users u ON u.idx = m.uidx WHERE u.id = '$user' AND m.recv = 0")
[ "$unread" = 0 ] || fail "$unread messages still unread after the pop-up's OK"
echo "ok: the server keeps avatar 5 (the sixth) and 600 cash, and the message is read"
exit 0
