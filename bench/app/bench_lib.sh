# Shared set-up of the client measurements (sourced): a work folder removed at the end with every
# process started here, a dev server on free loopback ports and the client's endpoints pointing
# at it, and an Xvfb display.
#
#   source bench/app/bench_lib.sh        then: start_display; start_devserver [ARGS...]
bench_work=$(mktemp -d)
bench_http=$((20000 + RANDOM % 20000))
bench_pids=()
bench_cleanup() {
  for p in "${bench_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$bench_work"
}
trap bench_cleanup EXIT

cat >"$bench_work/config.json" <<JSON
{"addressPage": "http://127.0.0.1:$bench_http/servers.txt", "versionPage": "http://127.0.0.1:$bench_http/version.txt",
 "noticePage": "http://127.0.0.1:$bench_http/notice.txt"}
JSON

# Sets DISPLAY for what follows, on a number Xvfb picks itself (no race with other displays);
# BENCH_SCREEN=WxHxD sets the screen (1280x1024x24).
start_display() {
  local number="$bench_work/display"
  Xvfb -displayfd 3 -screen 0 "${BENCH_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$number" >/dev/null 2>&1 & bench_pids+=($!)
  for _ in $(seq 100); do grep -q '[0-9]' "$number" 2>/dev/null && break; sleep 0.1; done
  export DISPLAY=":$(tr -dc 0-9 <"$number")"
}

# BIN/devserver/tamblor-devserver with ARGS, its devserver.json from $BENCH_SERVER_JSON if set.
start_devserver() {
  mkdir -p "$bench_work/server"
  [ -n "${BENCH_SERVER_JSON:-}" ] && echo "$BENCH_SERVER_JSON" >"$bench_work/server/devserver.json"
  "$bin/devserver/tamblor-devserver" --port $((bench_http + 1)) --http-port "$bench_http" \
    --data-dir "$bench_work/server" "$@" >"$bench_work/server.out" 2>&1 & bench_pids+=($!)
  sleep 1.5
}
