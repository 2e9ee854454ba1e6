#!/usr/bin/env bash
# The exported hand history read by an independent reader: a player sits with three bots and plays
# HANDS hands (calling along in most, letting his turn run out in the rest), leaves between two
# hands, and the day's hand file is exported with tamblor-tool hands --export. A published hand
# history parser (npm, installed into READER_DIR on first use) must read every exported hand, and
# the pots, stacks and results it reads must agree with the hand file and the server's ledger.
#
#   hands_export_e2e.sh TAMBLOR DEVSERVER TAMBLOR_TOOL SCRIPT_DIR READER_DIR [HANDS]
#
# Exit 77 (skipped) where npm is missing or the parser cannot be installed.
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
tool=${3:?tamblor-tool binary}
scripts=${4:?folder of the step scripts}
reader=$(realpath -m "${5:?folder for the parser}")
hands=${6:-8}

package=@poker-apprentice/hand-history-parser@6.6.0
if [ ! -d "$reader/node_modules/@poker-apprentice/hand-history-parser" ]; then
  if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    echo "SKIP: npm or node is missing, so the hand history parser cannot be installed"
    exit 77
  fi
  mkdir -p "$reader"
  [ -f "$reader/package.json" ] || echo '{ "name": "tamblor-hands-reader", "private": true }' >"$reader/package.json"
  if ! (cd "$reader" && timeout 300 npm install --no-audit --no-fund --loglevel=error "$package" >npm.log 2>&1); then
    echo "SKIP: npm could not install $package: $(tail -n 2 "$reader/npm.log")"
    exit 77
  fi
fi

source "$scripts/e2e_lib.sh"

wallet=500000000
mkdir -p "$work/server"
cat >"$work/server/devserver.json" <<JSON
{ "startWallet": $wallet, "passwordHashCost": "min" }
JSON
start_server --bots 3 --seed 11 --speed 4 --turn-seconds 8

data="$work/client"
client_dir "$data"
user=t$(date +%s%N | tail -c 10)
password="Pw${RANDOM}x${RANDOM}Hands"

# The hands: the one joined in the middle ends first; then in three of every four he calls along.
steps=$(script steps.txt table_signup.txt -- "USER=$user" "NICK=${user^}" "PASSWORD=$password" "WORK=$work")
{
  echo "enter-room 1 30"
  echo "wait-active Canvas/Seats/Seat0/Plate 10"
  echo 'wait-log "History work - * -> Result" 1 180'
  for i in $(seq 1 "$hands"); do
    if [ $((i % 4)) -ne 0 ]; then
      echo "wait-active Canvas/ReadyBettingToggle/CallAny 240"
      echo "click Canvas/ReadyBettingToggle/CallAny"
    fi
    echo 'wait-log "History work - * -> Result" 1 600'
  done
  echo "click Canvas/Top/RoomOut"
  echo "wait-scene 3_LobbyHoldem 30"
  echo "quit"
} >>"$steps"
timeout $((120 + hands * 60)) "$client" --headless --data-dir "$data" --script "$steps" \
  >"$work/run.out" 2>"$work/run.err" || fail "the client's run: $(grep -m1 '^script line' "$work/run.err")"
stop_server
ledger=$("$server" --data-dir "$work/server" --print-account "$user") || fail "no ledger for $user"
now=$(sed -n 's/.* wallet=\([0-9]*\).*/\1/p' <<<"$ledger")
[ -n "$now" ] || fail "no wallet in the ledger: $ledger"

day=("$data"/hands/????-??-??.txt)
[ -f "${day[0]}" ] || fail "no hand file in $data/hands"
[ "${#day[@]}" -eq 1 ] || fail "the run spread over ${#day[@]} day files"  # a run past midnight
"$tool" hands "${day[0]}" >"$work/hands.out" 2>"$work/hands.err" || fail "tamblor-tool hands failed"
[ ! -s "$work/hands.err" ] || fail "tamblor-tool hands warned: $(head -n 3 "$work/hands.err")"
"$tool" hands --export "${day[0]}" >"$work/export.txt" 2>"$work/export.err" || fail "the export failed"
echo "export: $(tail -n 1 "$work/export.err")"
grep -v '^exported:' "$work/export.err" | sed 's/^/  /'
node "$scripts/hands_export_check.js" "$reader" "$work/export.txt" "$work/hands.out" $((now - wallet)) ||
  { fail "the reader disagrees"; }
