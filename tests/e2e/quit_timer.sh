#!/usr/bin/env bash
# With only the UART and start-up tasks, no task logs: the quit timer still ends the unit, with
# status 4, about 2 s after its start.
#   quit_timer.sh BINARY SOURCE_DIR
set -u
bin=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export PELMOR_ROOT=$root
unset PELMOR_CWD
fail() { echo "FAIL: $*" >&2; exit 1; }

start=$(date +%s%N)
status=0
timeout 60 "$bin" task_flush task_add 2,17 quit_sec 2 >"$root/out" 2>"$root/err" || status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))

[ "$status" -eq 4 ] || fail "exit status $status, expected 4"
[ "$elapsed_ms" -ge 2000 ] || fail "ended after $elapsed_ms ms, before the quit time"
[ "$elapsed_ms" -lt 20000 ] || fail "ended only after $elapsed_ms ms"
grep -q "quit seconds expired" "$root/err" || fail "no 'quit seconds expired' line"
grep -q "exit from file .* status 4" "$root/err" || fail "no exit line"

echo "quit_timer: ok ($elapsed_ms ms)"
