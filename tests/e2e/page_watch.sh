#!/usr/bin/env bash
# Runs a client (the arguments after LOG and OUT) on this display and watches the card payment
# page's window from outside: once the client's log has the page's success address, the page's
# window (WM_WINDOW_ROLE "web-view") must leave the screen while the client goes on. Writes what it
# saw to OUT: "gone-after N" (N tenths of a second after the success line), "stayed", "client
# ended" or "no success seen"; exits with the client's status.
#
#   page_watch.sh LOG OUT CLIENT ARGS...
log=${1:?client log file}
out=${2:?result file}
shift 2

"$@" &
client=$!

page_windows() {
  xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
    xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"web-view"' || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
}

result="no success seen"
while kill -0 "$client" 2>/dev/null; do
  if grep -q 'kestrum://success' "$log" 2>/dev/null; then
    result="stayed"
    for tenth in $(seq 0 30); do
      if [ -z "$(page_windows)" ]; then
        # A client that ended takes its windows along: that proves nothing.
        if kill -0 "$client" 2>/dev/null; then result="gone-after $tenth"; else result="client ended"; fi
        break
      fi
      sleep 0.1
    done
    break
  fi
  sleep 0.05
done
echo "$result" >"$out"
wait "$client"
