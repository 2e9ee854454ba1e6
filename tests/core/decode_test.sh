#!/usr/bin/env bash
# Runs `tamblor-tool decode` on room, mail and table replies, and with --player on a login
# sequence, and compares each output with the expected JSON lines. A payment key must never
# appear in the output.
set -euo pipefail
tool="$1"
dir="$(dirname "$0")/decode"

check() {
  local name="$1"
  shift
  local actual
  actual=$("$tool" decode "$@" < "$dir/$name.txt")
  if [ "$actual" != "$(cat "$dir/$name.expected")" ]; then
    echo "unexpected output from tamblor-tool decode $* on $name.txt"
    diff <(cat "$dir/$name.expected") <(echo "$actual") || true
    exit 1
  fi
  if grep -q "pp-secret-key" <<< "$actual"; then
    echo "a payment key was printed"
    exit 1
  fi
}

check replies
check account --player
if "$tool" decode --bogus < /dev/null 2> /dev/null; then
  echo "an unknown argument was accepted"
  exit 1
fi
echo "tamblor-tool decode: output as expected"
