#!/usr/bin/env bash
# End to end with the real web view: a player pays 50,000 by card in a client window under
# Xvfb; the dev server's billing page answers success by itself. Afterwards, with the server
# stopped, the wallet in its database holds the 50,000 and the payment is recorded once.
#
#   cardpay_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR WITH_DISPLAY
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
with_display=${4:?display wrapper}
shots=""

command -v sqlite3 >/dev/null || { echo "SKIPPED: sqlite3 is not installed"; exit 77; }

source "$scripts/e2e_lib.sh"

mkdir -p "$work/server"
echo '{"billingAutoAnswer": "success", "currencyKey": "e2e-key"}' >"$work/server/devserver.json"
start_server --speed 20

stamp=$(date +%s%N | tail -c 7)
user="card${stamp}"; nick="Card${stamp}"
password="Pw${RANDOM}x${RANDOM}"
data="$work/run1-data"
client_dir "$data"
cat >"$data/config.json" <<EOF2
{
  "addressPage": "$http/servers.txt",
  "versionPage": "$http/version.txt",
  "noticePage": "$http/notice.txt",
  "billingHost": "$http",
  "currencyHost": "$http",
  "currencyKey": "e2e-key"
}
EOF2
flow=$(script run1.txt cardpay_flow.txt -- "USER=$user" "NICK=$nick" "PASSWORD=$password")
command -v xwininfo >/dev/null && command -v xprop >/dev/null || { echo "SKIPPED: x11-utils is not installed"; exit 77; }
# A window, not --headless: the page is a real browser window over the client's, watched from
# outside (tests/e2e/page_watch.sh).
WEBKIT_DISABLE_COMPOSITING_MODE=1 SDL_AUDIODRIVER=dummy timeout 150 \
  "$with_display" bash "$scripts/page_watch.sh" "$data/tamblor.log" "$work/page.txt" \
  "$client" --data-dir "$data" --script "$flow" >"$work/run1.out" 2>"$work/run1.err"
status=$?
[ "$status" -eq 77 ] && { cat "$work/run1.out"; exit 77; }
[ "$status" -eq 0 ] || fail "card payment (exit $status): $(grep -m1 '^script line' "$work/run1.err")"
echo "ok: $nick paid 50,000 on the dev server's Stripe page"
page=$(cat "$work/page.txt" 2>/dev/null)
# Gone at once, with a margin for a loaded machine; it used to stay for 20 s and more.
case "$page" in
  "gone-after "[0-9]) echo "ok: the page's window left the screen ${page#gone-after } tenths of a second after the success" ;;
  *) fail "the page's window after the success: ${page:-not watched}" ;;
esac
grep -q 'Currency rate .* failed\|Currency rate .* unreadable' "$data/tamblor.log" && fail "the rate was not fetched"
grep -q 'e2e-key' "$data/tamblor.log" "$work/run1.out" "$work/run1.err" && fail "the currency key is in a log"

stop_server
db=$(find "$work/server" -name '*.db' -o -name '*.sqlite' | head -n1)
[ -n "$db" ] || fail "no database in the server's data directory"
wallet=$(sqlite3 "$db" "SELECT wallet FROM users WHERE id = '$user'")
[ "$wallet" = "50050000" ] || fail "wallet after the card payment: $wallet"
records=$(sqlite3 "$db" "SELECT group_concat(kind || ' ' || money, ',') FROM payments p JOIN users u ON u.idx = p.uidx WHERE u.id = '$user'")
[ "$records" = "cardpay 50000" ] || fail "payment records: $records"
echo "ok: the wallet holds 50,050,000 and one cardpay of 50,000 is recorded"
