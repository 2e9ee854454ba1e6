#!/bin/bash
# The client's cost in a real window at a table where three bots play: starts Xvfb (package
# xvfb) and a dev server with bots on free loopback ports; the client signs up, logs in and takes
# a seat in room 1 by a script, then sits out (the bots play on). Over SECONDS it reads the
# client's CPU time, resident size and the frames run and drawn.
#
#   bench/app/table_window.sh BUILD_DIR [SECONDS] [--headless]   e.g. bench/app/table_window.sh build/default 30
# With --headless the same run without a window (no Xvfb), for the resident size at the table.
set -euo pipefail
bin=$1
secs=${2:-30}
headless=${3:-}
src=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/bench_lib.sh"
work=$bench_work
[ -z "$headless" ] && start_display
BENCH_SERVER_JSON='{"startWallet": 500000000, "passwordHashCost": "min"}' start_devserver --bots 3 --seed 7

user=w$RANDOM$RANDOM
{
  grep -v '^#' "$src/tests/e2e/table_signup.txt"
  echo "enter-room 1 20"
  echo "wait-scene 4_HoldemPlay 20"
  echo "wait $((secs + 30))"
} | sed -e "s|@USER@|$user|g" -e "s|@NICK@|N$user|g" -e "s|@PASSWORD@|pw$user|g" >"$work/steps.txt"
last=$(wc -l <"$work/steps.txt")  # the long wait at the table

# BENCH_CPU=N pins the client to core N (the server, bots and Xvfb stay off it).
SDL_AUDIODRIVER=dummy ${BENCH_CPU:+taskset -c "$BENCH_CPU"} "$bin/app/tamblor" ${headless:+--headless} --data-dir "$work" \
  --script "$work/steps.txt" >"$work/client.out" 2>&1 &
client=$!
bench_pids=("$client" "${bench_pids[@]}")
for _ in $(seq 60); do
  grep -q "Script line $last: wait" "$work/tamblor.log" 2>/dev/null && break
  sleep 1
done
sleep 5  # the seat's entrance

if [ ! -d "/proc/$client" ]; then
  echo "the client ended before the measurement:" >&2
  tail -5 "$work/client.out" >&2
  exit 1
fi
ticks() { awk '{print $14 + $15}' "/proc/$client/stat"; }
t0=$(ticks); w0=$(date +%s.%N)
sleep "$secs"
t1=$(ticks); w1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$client/status")
# Where the resident size goes: the heap, anonymous maps (large blocks, the GL's buffers), the
# software GL's code (LLVM and the driver) and every other mapped file.
split=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "anon" : $6 }
  /^Rss:/ { if (name == "[heap]") h += $2; else if (name == "anon" || name ~ /^\[/) a += $2;
            else if (name ~ /libLLVM|_dri\.so/) g += $2; else f += $2 }
  END { printf "heap %d, anonymous %d, software GL code %d, other files %d MiB", h / 1024, a / 1024, g / 1024, f / 1024 }' "/proc/$client/smaps")
# BENCH_SMAPS=FILE keeps the client's memory map there, to see where the resident size goes.
[ -n "${BENCH_SMAPS:-}" ] && cp "/proc/$client/smaps" "$BENCH_SMAPS"
# BENCH_SHOT=FILE.png keeps what the display shows (ImageMagick's import), to look at the window.
[ -n "${BENCH_SHOT:-}" ] && [ -z "$headless" ] && import -window root "$BENCH_SHOT"
kill -TERM "$client"; wait "$client" 2>/dev/null || true
# BENCH_KEEP=DIR keeps the client's output and log there.
[ -n "${BENCH_KEEP:-}" ] && cp "$work/client.out" "$work/tamblor.log" "$BENCH_KEEP"/
echo "client at the table${headless:+ (headless)}: $(echo "scale=2; 100 * ($t1 - $t0) / $(getconf CLK_TCK) / ($w1 - $w0)" | bc) % of a core over ${secs} s, resident $((rss / 1024)) MiB ($split)"
grep -h "Frames:" "$work/tamblor.log" | sed "s/^.* D //" || true
echo "hands finished while watching: $(grep -c "History work - .* -> Result" "$work/tamblor.log" || true)"
