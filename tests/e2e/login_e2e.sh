#!/usr/bin/env bash
# End to end against the development server: a new player signs up, logs in and reaches the
# channel screen; the client is started again and logs in by itself; afterwards the password is
# in no file of the client's data directory and in no log.
#
#   login_e2e.sh TAMBLOR DEVSERVER SCRIPT_DIR [tls]
#
# With "tls" the game link is wss: a throw-away CA signs the server's certificate, the dev server
# serves wss with it, its address page lists wss://host:port, and the client trusts that CA
# (SSL_CERT_FILE) and verifies the certificate; sign-up and login must reach the channel.
#
# The automatic login needs the desktop secret service (scripts/test runs ctest inside
# scripts/with-session-bus). Without one the second start legitimately stops at the title: that
# check is reported as skipped (exit 77) once everything else has passed.
#
# TAMBLOR_E2E_SHOTS=DIR also saves half-size screenshots of the title, sign-up, login and channel
# screens there, and TAMBLOR_E2E_USER picks the new player's id (how docs/screenshots is made:
# TAMBLOR_E2E_USER=bataa2024 TAMBLOR_E2E_SHOTS=docs/screenshots).
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}
tls=${4:-}

source "$scripts/e2e_lib.sh"

# --- with tls: a test CA and a certificate for 127.0.0.1, made now so that no key is committed
server_tls=()
if [ "$tls" = tls ]; then
  pki="$work/pki"
  make_test_pki "$pki"
  server_tls=(--tls-cert "$pki/server.pem" --tls-key "$pki/server-key.pem")
  client_env=(SSL_CERT_FILE="$pki/ca.pem")
fi

start_server --speed 20 "${server_tls[@]}"
data="$work/client"
client_dir "$data"

# A fresh player each run; the password is what must never be written down.
user=${TAMBLOR_E2E_USER:-e2e$(date +%s%N | tail -c 9)}
nick=${user^}
password="Pw${RANDOM}x${RANDOM}Secret"

step() {  # FILE: a step script with this player's placeholders
  script "$1" "$1" -- "USER=$user" "NICK=$nick" "PASSWORD=$password"
}

[ -z "$shots" ] || mkdir -p "$shots"

run_client run1 "$data" "$(step signup_login.txt)" || fail "sign-up and login: $(grep -m1 '^script line' "$work/run1.err")"
echo "ok: signed up as $user, logged in, reached 2_1Channel"

if [ "$tls" = tls ]; then
  grep -q "^wss://127.0.0.1:" <(curl -s "$http/servers.txt") || fail "the address page does not list a wss:// line"
  grep -q "Connect failed\|TLS handshake" "$data/tamblor.log" && fail "a connection attempt failed: $(grep -m1 'TLS handshake\|Connect failed' "$data/tamblor.log")"
  leaks=$(grep -rlF -- "$password" "$data" "$work"/run*.out "$work"/run*.err "$work/server.out" "$work/server" 2>/dev/null)
  [ -z "$leaks" ] || fail "the password appears in: $leaks"
  echo "ok: over wss with a verified certificate; the password is in no file and no log"
  exit 0
fi

status=0
if grep -q 'Secret service unavailable' "$data/tamblor.log"; then
  # Nothing was kept, so the next start needs the title screen.
  run_client run2 "$data" "$(step restart_title.txt)" || fail "restart without a secret service: $(grep -m1 '^script line' "$work/run2.err")"
  echo "SKIPPED: the automatic login check (no secret service reachable; the restart showed the title)"
  status=77
else
  run_client run2 "$data" "$(step restart_autologin.txt)" || fail "automatic login: $(grep -m1 '^script line' "$work/run2.err")"
  echo "ok: the restart logged in by itself and reached 2_1Channel; the log-out there led to the title"
  [ "$(grep -c '"LoginID": *""' "$data/settings.json")" -eq 1 ] || fail "the log-out left a stored login id"
fi

# --- the password is nowhere in the clear
leaks=$(grep -rlF -- "$password" "$data" "$work"/run*.out "$work"/run*.err "$work/server.out" "$work/server" 2>/dev/null)
[ -z "$leaks" ] || fail "the password appears in: $leaks"
echo "ok: the password is in no file of the data directory and in no log"
exit $status
