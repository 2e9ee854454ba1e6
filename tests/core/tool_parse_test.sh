#!/usr/bin/env bash
# Runs `tamblor-tool parse` on a few lines and compares its output with the expected JSON.
set -euo pipefail
tool="$1"

actual=$(printf '%s\n' \
  '<protocol>login</protocol><result>success</result>' \
  'x<a>1<b>2</b></a><c>open' \
  '' | "$tool" parse)
# A line with a byte that is not UTF-8 (0xFF) and a Cyrillic value.
actual+=$'\n'$(printf '<nick>\xff\xd0\x91</nick>\n' | "$tool" parse)

expected='{"Name":"root","Value":"","Child":[{"Name":"protocol","Value":"login","Child":[]},{"Name":"result","Value":"success","Child":[]}]}
{"Name":"root","Value":"x<c>open","Child":[{"Name":"a","Value":"1","Child":[{"Name":"b","Value":"2","Child":[]}]}]}
{"Name":"root","Value":"","Child":[]}
{"Name":"root","Value":"","Child":[{"Name":"nick","Value":"'$'\xef\xbf\xbd\xd0\x91''","Child":[]}]}'

if [ "$actual" != "$expected" ]; then
  echo "unexpected output from tamblor-tool parse"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
echo "tamblor-tool parse: output as expected"
