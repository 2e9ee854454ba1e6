#!/bin/sh
# Runs a test program under a display server: the one there is, or a fresh Xvfb. Exits 77
# (skipped) when none can start.
if [ -n "$DISPLAY" ]; then exec "$@"; fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: no display and no xvfb-run (install xvfb)"; exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" true >/dev/null 2>&1; then
  echo "skipped: Xvfb cannot start here"; exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
