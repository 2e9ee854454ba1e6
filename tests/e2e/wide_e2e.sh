#!/bin/bash
# The wide layout end to end: the start screen's picture is the landscape canvas, and the usual
# sign-up and login steps, unchanged, then a tour of the menu screens and their dialogs run with
# --layout wide against the dev server, the table among them.
#
# TAMBLOR_E2E_SHOTS=DIR saves the tour's pictures there (how docs/screenshots/wide is made).
set -uo pipefail

client=${1:?tamblor binary}
server=${2:?tamblor-devserver binary}
scripts=${3:?folder of the step scripts}
shots=${TAMBLOR_E2E_SHOTS:-}

source "$scripts/e2e_lib.sh"
unset DBUS_SESSION_BUS_ADDRESS  # nothing of this run goes into the session's secret service

# --- the picture is of the layout in force (the start screen, before any server answers)
mkdir -p "${shots:-$work/shots}"
printf 'wait 0.4\nscreenshot %s/intro.png 960x540\nquit\n' "${shots:-$work/shots}" >"$work/still.txt"
"$client" --headless --layout wide --data-dir "$work/still" --address-page "http://127.0.0.1:9/servers.txt" \
  --script "$work/still.txt" --screenshot "$work/intro.png" >"$work/still.out" 2>&1 ||
  fail "a wide screenshot of the start screen"
png_size() {  # FILE: its width x height from the PNG header
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}
size=$(png_size "$work/intro.png")
[ "$size" = 1920x1080 ] || fail "the wide start screen's picture is $size"
echo "ok: --layout wide --screenshot writes the 1920 x 1080 canvas"

# --- the menu screens, wide
mkdir -p "$work/server"
cat >"$work/server/devserver.json" <<EOF2
{ "operatorMessages": ["Сайн байна уу! Шинэ аватарууд дэлгүүрт ирлээ."], "readMessages": 3 }
EOF2
start_server --bots 0
user=wide$(date +%s%N | tail -c 7)
client_dir "$work/player"
password="Pw${RANDOM}x${RANDOM}Secret"
steps=$(script player.txt wide_title.txt signup_login.txt wide_tour.txt -- "USER=$user" "NICK=${user^}" "PASSWORD=$password" "WORK=$work")
# The portrait pictures of the shared steps would be squeezed: the tour takes its own.
sed -i '/^screenshot .* 540x960$/d' "$steps"
client_args=(--layout wide)
run_client run "$work/player" "$steps" || fail "the wide tour: $(grep -m1 '^script line' "$work/run.err")"
echo "ok: signed up, logged in and toured the channel screen, the shop, the room list and the inbox, wide"
[ "$(png_size "$work/table.png")" = 1920x1080 ] || fail "the table was not shown wide: $(png_size "$work/table.png")"
[ "$(png_size "$work/lobby-again.png")" = 1920x1080 ] || fail "the room list after the table: $(png_size "$work/lobby-again.png")"
echo "ok: the table and the room list after it were shown wide"
exit 0
