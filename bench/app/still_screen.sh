#!/bin/bash
# The client's cost on a still screen in a real window: starts Xvfb (package xvfb) and a dev
# server on free loopback ports, lets the client reach the title screen, then reads its CPU time
# and resident size over SECONDS from /proc, and the frames run and drawn from its log.
#
#   bench/app/still_screen.sh BUILD_DIR [SECONDS]      e.g. bench/app/still_screen.sh build/default 20
set -euo pipefail
bin=$1
secs=${2:-20}
source "$(dirname "$0")/bench_lib.sh"
work=$bench_work
start_display
start_devserver
SDL_AUDIODRIVER=dummy "$bin/app/tamblor" --data-dir "$work" >"$work/client.out" 2>&1 &
client=$!
bench_pids=("$client" "${bench_pids[@]}")
sleep 8  # start-up, connection and the title screen's entrance

ticks() { awk '{print $14 + $15}' "/proc/$client/stat"; }
t0=$(ticks); w0=$(date +%s.%N)
sleep "$secs"
t1=$(ticks); w1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$client/status")
kill -TERM "$client"; wait "$client" 2>/dev/null || true
echo "client: $(echo "scale=2; 100 * ($t1 - $t0) / $(getconf CLK_TCK) / ($w1 - $w0)" | bc) % of a core over ${secs} s, resident $((rss / 1024)) MiB"
grep -h "renderer\|Frames:" "$work/tamblor.log" | sed 's/^D //'
