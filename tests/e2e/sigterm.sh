#!/usr/bin/env bash
# SIGTERM ends the running unit with status 2 and its exit line.
#   sigterm.sh BINARY SOURCE_DIR
set -u
bin=$1
root=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null; fi
  rm -rf "$root"
}
trap cleanup EXIT
export PELMOR_ROOT=$root
unset PELMOR_CWD
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" >"$root/out" 2>"$root/err" &
pid=$!

# Wait (at most 30 s) until the unit has written its start line.
for _ in $(seq 300); do
  grep -q "M613vQX start" "$root/out" && break
  kill -0 "$pid" 2>/dev/null || fail "unit ended early: $(cat "$root/out" "$root/err")"
  sleep 0.1
done
grep -q "M613vQX start" "$root/out" || fail "no start line"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 2 ] || fail "SIGTERM exit status $status, expected 2"
grep -q "exit from file .* status 2"$'\r'"\$" "$root/out" || fail "no exit line: $(tail -n 5 "$root/out")"

echo "sigterm: ok"
