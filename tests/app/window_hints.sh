#!/bin/sh
# The client's real window tells the window manager its smallest size (WM_NORMAL_HINTS), so a
# desktop cannot shrink it below legibility: a third of the canvas of the layout it opened in (the
# portrait or the landscape one). Run under a display (tests/desktop/with-display.sh).
set -u
tamblor=$1
command -v xprop >/dev/null 2>&1 || { echo "skipped: no xprop (install x11-utils)"; exit 77; }
command -v xwininfo >/dev/null 2>&1 || { echo "skipped: no xwininfo (install x11-utils)"; exit 77; }
data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$data"' EXIT
"$tamblor" --data-dir "$data" --frames 100000 >"$data/out.txt" 2>&1 &
pid=$!
i=0
while [ $i -lt 100 ]; do
  for w in $(xwininfo -root -tree 2>/dev/null | awk '/"Tamblor"/ {print $1}'); do
    hints=$(xprop -id "$w" WM_NORMAL_HINTS 2>/dev/null)
    case $hints in
      *"minimum size: 360 by 640"*|*"minimum size: 640 by 360"*) echo "ok: $hints"; exit 0 ;;
    esac
  done
  kill -0 "$pid" 2>/dev/null || { echo "the client ended early:"; cat "$data/out.txt"; exit 1; }
  i=$((i + 1))
  sleep 0.1
done
echo "no minimum size in the window's hints:"
for w in $(xwininfo -root -tree 2>/dev/null | awk '/"Tamblor"/ {print $1}'); do xprop -id "$w" WM_NORMAL_HINTS; done
exit 1
