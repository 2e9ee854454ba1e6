#!/usr/bin/env bash
# End to end at the table against the development server with three bots in room 1.
#
#   table_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR watch|play
#
# watch: a new player signs up, takes a seat through enter-room, watches five hands to their
#        result and leaves between two hands; no error line in the client's log.
# play:  the player plays ten hands with calls, checks, bets, raises, quick bets, all-ins and
#        folds through clicks and keys, leaves, and the server's stored ledger (read after it
#        stopped and saved) agrees with the wallet the client showed at the end.
#
# log:   the player sits through three hands, opens the hand log with H, opens a hand's course and
#        closes the log; the day's hand file holds those hands with mode 0600, and
#        tamblor-tool hands (TAMBLOR_E2E_TOOL) reads it without a warning.
# peel (not a CTest; for screenshots): the own cards dealt into the peel panel, one peeled half-way
#        and let go, then all the way up.
# slider: the slider window on a half-pot amount by click, the all-in question asked and declined,
#        a call (CTest e2e_table_wide runs it on the landscape canvas; also for screenshots).
# banners (not a CTest; for screenshots): with TAMBLOR_E2E_SERVER_JSON='"eventPermille": 1000'
#        the money-event banner at a hand's start.
#
# TAMBLOR_E2E_SHOTS=DIR keeps the table screenshots there (how docs/screenshots is made).
# TAMBLOR_E2E_LAYOUT=wide runs the client with --layout wide: the same steps on the landscape
#        canvas, its pictures 960 x 540 (how docs/screenshots/wide's table pictures are made).
# TAMBLOR_E2E_PROXY=LINK_PROXY plays through tests/e2e/link_proxy.cpp, 300 ms ± 100 ms each way,
#        with longer turns; then every action the client sent must have been taken by the server
#        and the table's history must never step back (no older snapshot shown after a newer).
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
mode=${4:?watch, play or banners}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"

# --- the server: free loopback ports, three bots per table, timers sped up. The player gets a
# deep wallet so that an all-in cannot end his run early.
mkdir -p "$work/server"
# TAMBLOR_E2E_SERVER_JSON adds settings (e.g. '"eventPermille": 1000' for the banners mode).
cat >"$work/server/devserver.json" <<JSON
{ "startWallet": 500000000, "passwordHashCost": "min"${TAMBLOR_E2E_SERVER_JSON:+, $TAMBLOR_E2E_SERVER_JSON} }
JSON
speed=${TAMBLOR_E2E_SPEED:-4}
# The peel needs turns a person could squeeze in: at speed 4 the server folds him mid-drag.
[ "$mode" = peel ] && speed=${TAMBLOR_E2E_SPEED:-1}
proxy=${TAMBLOR_E2E_PROXY:-}
# A turn of 2 s at speed 4 is shorter than a slow link's round trips and polls.
start_server --bots "${TAMBLOR_E2E_BOTS:-3}" --seed 7 --speed "$speed" --turn-seconds "$([ -n "$proxy" ] && echo 16 || echo 8)"
[ -n "$proxy" ] && start_proxy --delay 300 --jitter 100 --seed 5

data="$work/client"
client_dir "$data"

user=${TAMBLOR_E2E_USER:-t$(date +%s%N | tail -c 10)}
nick=${user^}
password="Pw${RANDOM}x${RANDOM}Table"

# The sign-up opening, then the mode's own steps, placeholders filled.
steps=$(script steps.txt table_signup.txt "table_$mode.txt" -- "USER=$user" "NICK=$nick" "PASSWORD=$password" "WORK=$work")
layout=${TAMBLOR_E2E_LAYOUT:-tall}
layout_args=()
if [ "$layout" = wide ]; then
  layout_args=(--layout wide)
  sed -i 's/^\(screenshot .*\) 540x960$/\1 960x540/' "$steps"
  # The peel cards lie at 0.62 of their portrait size: a drag goes as far up the card.
  sed -i 's|^drag \(Canvas/PreviewCards/[^ ]*\) 0 300 |drag \1 0 186 |; s|^drag \(Canvas/PreviewCards/[^ ]*\) 0 480 |drag \1 0 298 |' "$steps"
fi
timeout 900 "$client" --headless "${layout_args[@]}" --data-dir "$data" --script "$steps" --list-objects \
  >"$work/run.out" 2>"$work/run.err" || fail "$mode: $(grep -m1 '^script line' "$work/run.err")"

log="$data/tamblor.log"
results=$(grep -c 'History work - .* -> Result' "$log")
# Without a desktop secret service the login keeps no password and says so as an error line;
# that belongs to the login, not the table (CTest runs inside scripts/with-session-bus).
errors=$(grep -E '^([0-9:.]+ )?E ' "$log" | grep -vEc '^([0-9:.]+ )?E Secret service unavailable')
echo "ok: $mode ran; $results hands seen to their result"
[ "$errors" -eq 0 ] || fail "the client's log has $errors error lines: $(grep -E '^([0-9:.]+ )?E ' "$log" | head -n 3)"
grep -q 'Canvas/Seats/Seat8/Plate/UserMoneyText' "$work/table_objects.txt" 2>/dev/null ||
  fail "list-objects did not list the nine seats"
if [ "$layout" = wide ]; then
  # Laid out wide from the start and never back: the table has its landscape layout.
  grep -q ' D Layout: wide$' "$log" || fail "the client never laid the screens out wide"
  ! grep -q ' D Layout: tall$' "$log" || fail "the client went back to the tall layout: $(grep -m1 ' D Layout: tall$' "$log")"
  echo "ok: the table played on the landscape canvas"
fi

if [ "$mode" = log ]; then
  grep -q 'Canvas/HandLog/HandLogPanel/Window/Course/Content/Line0' "$work/table_objects.txt" ||
    fail "the hand's course was not shown"
  files=("$data"/hands/*.txt)
  [ -f "${files[0]}" ] || fail "no hand file in $data/hands"
  [ "$(stat -c %a "${files[0]}")" = 600 ] || fail "the hand file is not private: $(stat -c %a "${files[0]}")"
  tool=${TAMBLOR_E2E_TOOL:?tamblor-tool for the log mode}
  "$tool" hands "${files[0]}" >"$work/hands.out" 2>"$work/hands.err" || fail "tamblor-tool hands failed"
  [ ! -s "$work/hands.err" ] || fail "tamblor-tool hands warned: $(head -n 3 "$work/hands.err")"
  played=$(sed -n 's/^played: //p' "$work/hands.out")
  [ "${played:-0}" -ge 2 ] || fail "the hand file has $played hands played: $(head -n 5 "$work/hands.out")"
  echo "ok: the hand file holds $played hands played"
fi

if [ "$mode" = play ]; then
  [ "$results" -ge 10 ] || fail "only $results hands reached their result"
  # What the room list showed at the end: the wallet in the short form ("500,350K").
  shown=$(sed -n 's/^ *UserMoney \[Text\] "\(.*\)"$/\1/p' "$work/run.out" | head -n1)
  [ -n "$shown" ] || fail "no wallet on the room list at the end"
  stop_server
  ledger=$("$server" --data-dir "$work/server" --print-account "$user") || fail "no ledger for $user"
  wallet=$(sed -n 's/.* wallet=\([0-9]*\).*/\1/p' <<<"$ledger")
  expected=$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$((wallet / 1000))")K
  [ "$shown" = "$expected" ] || fail "the client showed $shown, the server's ledger says $wallet ($ledger)"
  [ "$wallet" -ne 500000000 ] || fail "ten hands left the wallet exactly where it began: no bet reached the server"
  echo "ok: the ledger's wallet $wallet agrees with the client's $shown"
fi

if [ -n "$proxy" ]; then
  # Every action sent was taken: the server took it, or dropped it as the copy of a bet it had
  # just taken (the client sends each bet twice). None refused.
  # The log folds a line repeated within a second (the bet's copy) into "repeated N times".
  sent=$(awk '/ D Sent (call|bet|fold)/ { n++; last = 1; next }
              last && / D repeated [0-9]+ times$/ { n += $(NF - 1) }
              { last = 0 } END { print n + 0 }' "$log")
  taken=$(grep -Ec 'D user [0-9]+ betting .* taken$' "$work/server.out")
  copies=$(grep -Ec 'D user [0-9]+: repeated bet of [0-9]+ dropped' "$work/server.out")
  refused=$(grep -Ec 'D conn [0-9]+ user [0-9]+ betting: ' "$work/server.out")
  [ "$refused" -eq 0 ] || fail "the server refused $refused actions: $(grep -Em2 'D conn [0-9]+ user [0-9]+ betting: ' "$work/server.out")"
  [ "$sent" -gt 0 ] && [ "$sent" -eq $((taken + copies)) ] ||
    fail "the client sent $sent actions, the server took $taken and dropped $copies copies"
  # History numbers as the table applied them: each one the next of the hand, or a new hand's 0.
  awk '/ D New History - [0-9]+ -> / {
         n = $0; sub(/.* D New History - /, "", n); sub(/ .*/, "", n); n += 0
         if (seen && n != last + 1 && !(n == 0 && $0 ~ /-> Start/)) { print "history " last " then " n; bad = 1; exit }
         last = n; seen = 1 }
       END { exit bad }' "$log" >"$work/history.check" || fail "the table stepped back: $(cat "$work/history.check")"
  hands=$(grep -c 'History work - .* -> Result' "$log")
  echo "ok: through 300 ms ± 100 ms: $hands hands, $sent actions sent, $taken taken, $copies repeated copies dropped, none refused"
fi
exit 0
