#!/usr/bin/env bash
# Round-trips tag texts through `tamblor-tool wscat` and a loopback echo server: compressed,
# plain, and over wss with a throw-away CA given by --ca-file. Then the failures: a certificate
# nobody trusts and an address where nobody listens.
set -euo pipefail
tool="$1"
echo_server="$2"

lines=$'<protocol>login</protocol><id>Бат</id>\n<protocol>userinfo</protocol><useridx>7</useridx>\n\n<a>1<b>2</b></a>'

work=$(mktemp -d)
pid=""
stop_server() { if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi; pid=""; }
trap 'stop_server; rm -rf "$work"' EXIT

# Starts the echo server with the given options; sets $port.
start_server() {
  "$echo_server" "$@" >"$work/port" &
  pid=$!
  # Up to 30 s: a sanitizer build on a loaded machine starts slowly.
  for _ in $(seq 600); do
    grep -q . "$work/port" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  port=$(head -n1 "$work/port")
  [ -n "$port" ] || { echo "echo server did not start"; exit 1; }
}

expect_round_trip() {
  local mode="$1" url="$2"; shift 2
  local actual
  actual=$(printf '%s\n' "$lines" | "$tool" wscat "$url" "$@" --wait 0.5)
  if [ "$actual" != "$lines" ]; then
    echo "$mode: unexpected output from tamblor-tool wscat"
    diff <(echo "$lines") <(echo "$actual") || true
    exit 1
  fi
  echo "$mode: round trip as expected"
}

expect_cannot_connect() {
  local what="$1" url="$2"; shift 2
  local err status
  set +e
  err=$("$tool" wscat "$url" "$@" </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
  if [ "$status" -eq 0 ] || [[ "$err" != *"tamblor-tool wscat: cannot connect to $url: "* ]]; then
    echo "$what: status $status, message: $err"
    exit 1
  fi
  echo "$what reported: $(echo "$err" | tail -n1)"
}

start_server
expect_round_trip compressed "ws://127.0.0.1:$port/"
# A plain client talking to the compressing echo gets "bad payload" back, never its own text.
mismatch=$(printf '<a>1</a>\n' | "$tool" wscat "ws://127.0.0.1:$port/" --plain --wait 0.5 || true)
[ "$mismatch" != "<a>1</a>" ] || { echo "plain text was taken for compressed data"; exit 1; }
stop_server

start_server --plain
expect_round_trip plain "ws://127.0.0.1:$port/" --plain
stop_server

# Each line waits for its reply: a server that closes after the first answer gets at most one more
# line (sent as that answer arrives, before the close does), and the drop is reported with what was
# left unsent.
start_server --plain --close-after 1
set +e
out=$(printf '<a>1</a>\n<a>2</a>\n<a>3</a>\n' | "$tool" wscat "ws://127.0.0.1:$port/" --plain --wait 5 2>"$work/err")
status=$?
set -e
err=$(cat "$work/err")
if [ "$status" -ne 1 ] || [ "$out" != "<a>1</a>" ] ||
   ! [[ "$err" =~ "the server closed the connection after "[12]" line"s?"; the rest was not sent" ]]; then
  echo "dropped peer: status $status, output: $out, message: $err"
  exit 1
fi
echo "dropped peer reported: $err"
stop_server

# A throw-away CA and a server certificate for 127.0.0.1; no key is ever committed.
ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
openssl req -x509 "${ec[@]}" -keyout "$work/ca-key.pem" -out "$work/ca.pem" -days 1 -subj "/CN=wscat test CA" 2>/dev/null
openssl req "${ec[@]}" -keyout "$work/server-key.pem" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' >"$work/san.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca-key.pem" -CAcreateserial \
  -out "$work/server.pem" -days 1 -extfile "$work/san.ext" 2>/dev/null
start_server --cert "$work/server.pem" --key "$work/server-key.pem"
expect_round_trip wss "wss://127.0.0.1:$port/" --ca-file "$work/ca.pem"
expect_cannot_connect "untrusted certificate" "wss://127.0.0.1:$port/"
stop_server

expect_cannot_connect "refused connection" "ws://127.0.0.1:1/"
