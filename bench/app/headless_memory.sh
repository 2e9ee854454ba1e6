#!/bin/bash
# Resident size of the headless client on each screen it reaches: a dev server on free loopback
# ports, then a script that waits on the title, signs up, logs in and waits on the channel
# screen; /proc is read every 0.1 s.
#
#   bench/app/headless_memory.sh BUILD_DIR
set -euo pipefail
bin=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/bench_lib.sh"
work=$bench_work
BENCH_SERVER_JSON='{"passwordHashCost": "min"}' start_devserver

user=mem$RANDOM$RANDOM
{
  echo "wait-scene 1_Title 30"
  echo "wait 4"
  sed -n '/^click Canvas\/Menu\/SignUp/,/^wait-scene 2_1Channel/p' "$src/tests/e2e/signup_login.txt" | grep -v screenshot
  echo "wait 6"
  echo "quit"
} | sed -e "s|@USER@|$user|g" -e "s|@NICK@|N$user|g" -e "s|@PASSWORD@|pw$user|g" >"$work/steps.txt"
last=$(($(wc -l <"$work/steps.txt") - 1))  # the wait on the channel screen

"$bin/app/tamblor" --headless --data-dir "$work" --script "$work/steps.txt" >"$work/client.out" 2>&1 &
client=$!
title=0 channel=0 peak=0
while rss=$(awk '/VmRSS/ {print $2}' "/proc/$client/status" 2>/dev/null) && [ -n "$rss" ]; do
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$client/status")
  if grep -q "Script line $last: wait" "$work/tamblor.log" 2>/dev/null; then channel=$rss
  elif grep -q "Script line 2: wait" "$work/tamblor.log" 2>/dev/null && ! grep -q "Script line 3:" "$work/tamblor.log"; then title=$rss; fi
  sleep 0.1
done
status=0
wait "$client" || status=$?
awk -v s=$status -v t=$title -v c=$channel -v p=$peak 'BEGIN { printf "script exit %d; resident MiB: title %.1f, channel %.1f, peak %.1f\n", s, t / 1024, c / 1024, p / 1024 }'
