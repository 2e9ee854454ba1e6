#!/usr/bin/env bash
# End to end against the development server holding its first transfer answer for 20 s: the
# client gives up after 15 s and says the outcome is not known yet, then shows the balances the
# server reports, and the late answer is reported as that transfer's. Afterwards, with the server
# stopped, the ledger holds exactly the one transfer the screen showed.
#
#   money_late_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR
#
# TAMBLOR_E2E_SHOTS=DIR also saves a half-size screenshot of the give-up's alert there.
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

command -v sqlite3 >/dev/null || { echo "SKIPPED: sqlite3 is not installed"; exit 77; }

source "$scripts/e2e_lib.sh"

mkdir -p "$work/server"
start_server --hold-money-reply 20

stamp=$(date +%s%N | tail -c 7)
user="late${stamp}a"; nick="Late${stamp}"
password="Pw${RANDOM}x${RANDOM}"

data="$work/run1-data"
client_dir "$data"
client_timeout=180 run_client run1 "$data" "$(script run1.txt money_late.txt -- "USER=$user" "NICK=$nick" "PASSWORD=$password")" ||
  fail "late transfer answer: $(grep -m1 '^script line' "$work/run1.err")"
echo "ok: the give-up said the outcome was not known, the balances were the server's, the late answer was the transfer's"

stop_server
db=$(find "$work/server" -name '*.db' -o -name '*.sqlite' | head -n1)
[ -n "$db" ] || fail "no database in the server's data directory"
balances=$(sqlite3 "$db" "SELECT wallet || ' ' || bank FROM users WHERE id = '$user'")
[ "$balances" = "10000000 40000000" ] || fail "wallet and bank: $balances"
echo "ok: the ledger holds one transfer: 10,000,000 wallet + 40,000,000 bank, as the screen showed"
