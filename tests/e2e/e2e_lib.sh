# Shared by the end-to-end scripts: a work folder, failing with the last log lines, the dev
# server on free loopback ports, a client data directory pointed at it, step scripts with their
# placeholders filled, and client runs. Source it after setting `scripts` (the step scripts'
# folder) and `shots` (where screenshots go, or empty).

# Every run gets a D-Bus session and secret service of its own: a stored login lives under one key
# for all clients of a session, so two runs sharing one would read each other's passwords. The
# script starts again inside scripts/with-session-bus (which runs it as it is where no D-Bus or
# keyring is installed).
if [ -z "${TAMBLOR_E2E_OWN_BUS:-}" ]; then
  export TAMBLOR_E2E_OWN_BUS=1
  exec env -u TAMBLOR_IN_SESSION_BUS "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-session-bus" \
    bash "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tamblor-e2e.XXXXXX")
server_pid=""
client_env=()  # NAME=VALUE pairs every client run gets (e.g. SSL_CERT_FILE for a test CA)
client_args=()  # options every client run gets (e.g. --layout wide)

# Stops the dev server (which saves every balance), e.g. before its database is read.
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}

e2e_cleanup() {
  [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null
  stop_server
  rm -rf "$work"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/run*.err "$work"/*/tamblor.log "$work"/server.out "$work"/proxy.err; do
    [ -f "$f" ] || continue
    echo "---- last lines of ${f#"$work"/}"
    tail -n 40 "$f"
  done
  exit 1
}

# start_server [ARGS...]: sets $http to the page server's address.
start_server() {
  mkdir -p "$work/server"
  "$server" --port 0 --http-port 0 --data-dir "$work/server" "$@" >"$work/server.out" 2>&1 &
  server_pid=$!
  local start_line=""
  for _ in $(seq 1 300); do  # up to 30 s: sanitizer builds start slowly on a loaded machine
    start_line=$(grep -m1 '^tamblor-devserver wss\?=' "$work/server.out" 2>/dev/null || true)
    [ -n "$start_line" ] && break
    kill -0 "$server_pid" 2>/dev/null || fail "the dev server ended before its start line"
    sleep 0.1
  done
  [ -n "$start_line" ] || fail "no start line from the dev server within 30 s"
  http=$(sed -n 's/.* http=\(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' <<<"$start_line")
  game_port=$(sed -n 's/^tamblor-devserver wss\?=127\.0\.0\.1:\([0-9]*\) .*/\1/p' <<<"$start_line")
  [ -n "$http" ] && [ -n "$game_port" ] || fail "cannot read the start line: $start_line"
  echo "dev server: $start_line"
}

# start_proxy [ARGS...]: tests/e2e/link_proxy.cpp ($proxy) in front of the dev server's game
# port; the clients' address page becomes the proxy's own, so they connect through it.
proxy_pid=""
start_proxy() {
  "$proxy" --target "$game_port" "$@" >"$work/proxy.out" 2>"$work/proxy.err" &
  proxy_pid=$!
  local line=""
  for _ in $(seq 1 100); do
    line=$(grep -m1 '^link-proxy listen=' "$work/proxy.out" 2>/dev/null || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  proxy_control=$(sed -n 's/.* control=\([0-9]*\)$/\1/p' <<<"$line")
  [ -n "$proxy_control" ] || fail "the link proxy did not start"
  address_page="http://127.0.0.1:$proxy_control/servers.txt"
  echo "$line"
}

# proxy_cmd WORDS...: one command to the proxy's control port; fails unless it answers "ok".
proxy_cmd() {
  local answer
  exec 7<>"/dev/tcp/127.0.0.1/$proxy_control" || fail "cannot reach the proxy's control port"
  echo "$*" >&7
  read -r -t 5 answer <&7
  exec 7>&-
  [ "${answer%$'\r'}" = ok ] || fail "proxy: $* -> ${answer:-no answer}"
}

# make_test_pki DIR: a throw-away CA (DIR/ca.pem) and a certificate for 127.0.0.1 signed by it
# (DIR/server.pem, DIR/server-key.pem), made now so that no key is committed.
make_test_pki() {
  local pki=$1
  mkdir -p "$pki"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tamblor e2e CA" \
    -keyout "$pki/ca-key.pem" -out "$pki/ca.pem" >/dev/null 2>&1 || fail "cannot make the test CA"
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$pki/server-key.pem" \
    -out "$pki/server.csr" >/dev/null 2>&1 || fail "cannot make the server key"
  printf 'subjectAltName=IP:127.0.0.1\n' >"$pki/ext.cnf"
  openssl x509 -req -in "$pki/server.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca-key.pem" -CAcreateserial \
    -days 2 -extfile "$pki/ext.cnf" -out "$pki/server.pem" >/dev/null 2>&1 || fail "cannot sign the server certificate"
}

# client_dir DIR: a client data directory whose endpoints are the dev server's.
client_dir() {
  mkdir -p "$1"
  cat >"$1/config.json" <<EOF2
{
  "addressPage": "${address_page:-$http/servers.txt}",
  "versionPage": "$http/version.txt",
  "noticePage": "$http/notice.txt"
}
EOF2
}

# script OUT FILE... [-- NAME=VALUE...]: the step files joined (each one's final "quit" left out
# but the last's), @NAME@ placeholders filled from the pairs; prints the script's path.
script() {
  local out="$work/$1"
  shift
  local files=() subst=(-e "s|@SHOTS@|${shots:-$work/shots}|g")
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do files+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  for pair in "$@"; do subst+=(-e "s|@${pair%%=*}@|${pair#*=}|g"); done
  mkdir -p "${shots:-$work/shots}"
  : >"$out"
  local last=$(( ${#files[@]} - 1 )) i
  for i in "${!files[@]}"; do
    if [ "$i" -lt "$last" ]; then
      sed '/^quit$/d' "$scripts/${files[$i]}" >>"$out"
    else
      cat "$scripts/${files[$i]}" >>"$out"
    fi
  done
  sed -i "${subst[@]}" "$out"
  echo "$out"
}

# run_client NAME DATA SCRIPT: a headless client run, its output in $work/NAME.out/.err.
run_client() {
  env "${client_env[@]}" timeout "${client_timeout:-120}" "$client" --headless "${client_args[@]}" --data-dir "$2" --script "$3" >"$work/$1.out" 2>"$work/$1.err"
}
