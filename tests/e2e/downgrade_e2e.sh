#!/usr/bin/env bash
# No password in the clear, end to end. Without the test CA the server's certificate is refused
# and the start screen says why. Then a player signs up and logs in over wss (a throw-away CA
# given with config.json's "caFile"); then the client is started against forged address pages
# (served by the link proxy, on loopback) that name a bare host:port, which means plain ws:
#   1. the server it reached over wss (127.0.0.1): refused as a downgrade;
#   2. 127.0.0.2, which TAMBLOR_TEST_REMOTE_HOSTS makes the client treat as another machine:
#      refused as the login in the clear to another machine;
# in both the proxy sees no connection at all and the start screen says why. A control run of 2
# without the test setting does connect (so the proxy would have seen a send).
#
#   downgrade_e2e.sh TAMBLOR DEVSERVER LINK_PROXY SCRIPT_DIR
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
proxy=${3:?link proxy binary}
scripts=${4:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"

pki="$work/pki"
make_test_pki "$pki"

start_server --speed 20 --tls-cert "$pki/server.pem" --tls-key "$pki/server-key.pem"
data="$work/client"
mkdir -p "$data"
config() {  # ADDRESS_PAGE [CA_FILE]
  cat >"$data/config.json" <<JSON
{ "addressPage": "$1", "versionPage": "$http/version.txt", "noticePage": "$http/notice.txt",
  "caFile": "${2-$pki/ca.pem}" }
JSON
}

user=d$(date +%s%N | tail -c 9)
password="Pw${RANDOM}x${RANDOM}Clear"
step() { script "$1" "$1" -- "USER=$user" "NICK=${user^}" "PASSWORD=$password" "${@:2}"; }

# 0. Without the CA the certificate is refused, and the screen says why.
config "$http/servers.txt" ""
shown="Серверийн гэрчилгээг хүлээн авсангүй: unable to get local issuer certificate"
run_client run0 "$data" "$(step refused_cert.txt "SHOWN=$shown")" ||
  fail "certificate: $(grep -m1 '^script line' "$work/run0.err")"
echo "ok: a certificate of an unknown CA is refused and the start screen names the reason"

config "$http/servers.txt"
run_client run1 "$data" "$(step signup_login.txt)" || fail "sign-up and login over wss: $(grep -m1 '^script line' "$work/run1.err")"
grep -q '"SecureLink/127.0.0.1": "t"' "$data/settings.json" || fail "the wss server was not remembered: $(cat "$data/settings.json")"
echo "ok: signed up as $user and logged in over wss; the server is remembered as a wss one"

# proxy_connections: how many connections the running proxy has passed on.
proxy_connections() {
  exec 7<>"/dev/tcp/127.0.0.1/$proxy_control" || fail "cannot reach the proxy's control port"
  echo stats >&7
  local answer
  read -r -t 5 answer <&7
  exec 7>&-
  sed -n 's/^connections \([0-9]*\) .*/\1/p' <<<"$answer"
}
stop_proxy() { kill "$proxy_pid" 2>/dev/null; wait "$proxy_pid" 2>/dev/null; proxy_pid=""; }

# 1. The page names the wss server as plain ws.
start_proxy --delay 0 --jitter 0
config "$address_page"
shown="Шифргүй холболтоос татгалзлаа: 127.0.0.1 өмнө нь шифртэй байсан"
run_client run2 "$data" "$(step refused_page.txt "SHOWN=$shown" SHOT=refused-downgrade.png)" ||
  fail "downgrade: $(grep -m1 '^script line' "$work/run2.err")"
[ "$(proxy_connections)" = 0 ] || fail "downgrade: the client connected to the forged address"
grep -q "Refused 127.0.0.1:.*reached over wss before" "$data/tamblor.log" || fail "downgrade: no refusal in the log"
echo "ok: a page naming the wss server as plain ws is refused, nothing sent, the screen says why"
stop_proxy

# 2. The page names another machine (a second loopback address standing in for one).
start_proxy --delay 0 --jitter 0 --listen-host 127.0.0.2
config "$address_page"
shown="Шифргүй холболтоос татгалзлаа: 127.0.0.2"
client_env=(TAMBLOR_TEST_REMOTE_HOSTS=127.0.0.2)
run_client run3 "$data" "$(step refused_page.txt "SHOWN=$shown" SHOT=refused-remote.png)" ||
  fail "remote: $(grep -m1 '^script line' "$work/run3.err")"
[ "$(proxy_connections)" = 0 ] || fail "remote: the client connected to the forged address"
echo "ok: a page naming another machine as plain ws is refused, nothing sent, the screen says why"

# The control: without the test setting 127.0.0.2 is this machine, and the client goes there.
client_env=()
run_client run4 "$data" "$(step idle_page.txt)" || fail "control run: $(grep -m1 '^script line' "$work/run4.err")"
[ "$(proxy_connections)" -gt 0 ] || fail "control: the proxy saw no connection, so the checks above prove nothing"
leaks=$(grep -rlF -- "$password" "$data" "$work"/run*.out "$work"/run*.err "$work/server.out" 2>/dev/null)
[ -z "$leaks" ] || fail "the password appears in: $leaks"
echo "ok: control run connected through the proxy; the password is in no file and no log"
exit 0
