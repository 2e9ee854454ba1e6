#!/usr/bin/env bash
# End to end against the development server: one player banks 40,000,000 of his 50,000,000
# start money and gifts 30,000,000 of it to a second player, asks for an account, files a charge
# request and a deposit check. Afterwards, with the server stopped, both players' balances in
# its database are exact and each side has the gift's mail.
#
#   money_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR
#
# TAMBLOR_E2E_SHOTS=DIR also saves half-size screenshots of the bank, gift, charge, date picker
# and deposit-check dialogs there (how docs/screenshots is made).
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

command -v sqlite3 >/dev/null || { echo "SKIPPED: sqlite3 is not installed"; exit 77; }

source "$scripts/e2e_lib.sh"

# --- the server, on free loopback ports. Account and charge requests clear after 60 s / 20:
# long enough that the deposit-check button (usable only while a charge is pending) stays on.
mkdir -p "$work/server"
echo '{"grantDelaySeconds": 60}' >"$work/server/devserver.json"
start_server --speed 20

stamp=$(date +%s%N | tail -c 7)
from_user="gift${stamp}a"; from_nick="Giver${stamp}"
to_user="gift${stamp}b"; to_nick="Taker${stamp}"
password="Pw${RANDOM}x${RANDOM}"
[ -z "$shots" ] || mkdir -p "$shots"

money_client() {  # NAME SCRIPT USER NICK
  local data="$work/$1-data"
  client_dir "$data"
  run_client "$1" "$data" "$(script "$1.txt" "$2" -- "USER=$3" "NICK=$4" "PASSWORD=$password" "TO_NICK=$to_nick")"
}

money_client run1 money_signup.txt "$to_user" "$to_nick" || fail "recipient sign-up: $(grep -m1 '^script line' "$work/run1.err")"
echo "ok: $to_nick signed up"
money_client run2 money_flow.txt "$from_user" "$from_nick" ||
  fail "bank, gift, charge and deposit check: $(grep -m1 '^script line' "$work/run2.err")"
echo "ok: $from_nick banked 40,000,000, sent a 30,000,000 gift, filed a charge request and a deposit check"

# --- the ledger, as the stopped server keeps it
stop_server
db=$(find "$work/server" -name '*.db' -o -name '*.sqlite' | head -n1)
[ -n "$db" ] || fail "no database in the server's data directory"
balances() { sqlite3 "$db" "SELECT wallet || ' ' || bank FROM users WHERE id = '$1'"; }
[ "$(balances "$from_user")" = "10000000 10000000" ] || fail "giver's wallet and bank: $(balances "$from_user")"
[ "$(balances "$to_user")" = "50000000 30000000" ] || fail "recipient's wallet and bank: $(balances "$to_user")"
echo "ok: giver 10,000,000 wallet + 10,000,000 bank; recipient 50,000,000 wallet + 30,000,000 bank"

mails() { sqlite3 "$db" "SELECT count(*) FROM mail m JOIN users u ON u.idx = m.uidx WHERE u.id = '$1' AND m.text LIKE '$2'"; }
[ "$(mails "$to_user" "Gift of 30,000,000 from $from_nick%")" = 1 ] || fail "the recipient has no gift mail"
[ "$(mails "$from_user" "Charge request of 70,000 from Bold%")" = 1 ] || fail "the giver has no charge mail"
[ "$(mails "$from_user" "Deposit check for the transfer of %by Bold received.")" = 1 ] || fail "the giver has no deposit-check mail"
kinds=$(sqlite3 "$db" "SELECT group_concat(kind, ',') FROM payments p JOIN users u ON u.idx = p.uidx WHERE u.id = '$from_user'")
[ "$kinds" = "deposit,depov" ] || fail "payment records: $kinds"
echo "ok: the gift, charge and deposit-check mails and records are there"
