#!/bin/bash
# Runs a test program under a display server: the one there is, or a fresh Xvfb on a display
# number Xvfb picks itself (-displayfd), so runs started at once on one machine never race for
# a number. Exits 77 (skipped) when none can start.
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: no display and no Xvfb (install xvfb)"; exit 77
fi
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$number"' EXIT
for _ in $(seq 100); do
  grep -q '[0-9]' "$number" && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '[0-9]' "$number"; then
  echo "skipped: Xvfb cannot start here"; exit 77
fi
export DISPLAY=":$(tr -dc 0-9 <"$number")"
"$@"
