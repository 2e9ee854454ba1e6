#!/bin/sh
# The real window under auto: it opens in the layout of its shape, a resize across square lays the
# screen out in the other, and the window's place is kept for the next start, written as soon as
# a resize has settled. Run under a display
# (tests/desktop/with-display.sh).
set -u
tamblor=$1
command -v xdotool >/dev/null 2>&1 || { echo "skipped: no xdotool"; exit 77; }
data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$data"' EXIT
"$tamblor" --data-dir "$data" --address-page http://127.0.0.1:9/servers.txt --frames 100000 >"$data/out.txt" 2>&1 &
pid=$!

# wait_log KIND N: the Nth layout line of the log has come (within 10 s) and the last says KIND.
wait_log() {
  i=0
  while [ $i -lt 100 ]; do
    [ "$(grep -c "Layout: " "$data/tamblor.log" 2>/dev/null)" -ge "$2" ] &&
      [ "$(grep "Layout: " "$data/tamblor.log" | tail -n1 | sed 's/.*Layout: //')" = "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "the client ended early:"; cat "$data/out.txt"; exit 1; }
    i=$((i + 1))
    sleep 0.1
  done
  echo "no 'Layout: $1' (number $2) in the log:"; grep "Layout\|Window" "$data/tamblor.log"; exit 1
}

window=""
i=0
while [ -z "$window" ] && [ $i -lt 100 ]; do
  window=$(xdotool search --name '^Tamblor$' 2>/dev/null | head -n1)
  i=$((i + 1))
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; cat "$data/out.txt"; exit 1; }

# The screen is wider than tall: the window opens wide.
wait_log wide 1
xdotool windowsize "$window" 600 900
wait_log tall 2
xdotool windowsize "$window" 1100 700
wait_log wide 3
echo "ok: opened wide, tall at 600 x 900, wide again at 1100 x 700"

# Written once the resize has settled, while the client runs: a crash from here on keeps it.
i=0
until grep -q '"windowWidth": *"1100"' "$data/settings.json" 2>/dev/null &&
  grep -q '"windowHeight": *"700"' "$data/settings.json"; do
  i=$((i + 1))
  [ $i -le 100 ] || { echo "the settled size was not written while running:"; cat "$data/settings.json"; exit 1; }
  sleep 0.1
done
echo "ok: the settled size is in the settings before any exit"

kill -TERM "$pid"
wait "$pid"
grep -q '"windowWidth": *"1100"' "$data/settings.json" && grep -q '"windowHeight": *"700"' "$data/settings.json" ||
  { echo "the window's place was not kept:"; cat "$data/settings.json"; exit 1; }
echo "ok: the window's size is kept for the next start"
exit 0
