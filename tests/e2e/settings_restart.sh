#!/usr/bin/env bash
# Settings survive a restart of the unit, and a unit killed at any moment still starts with its
# old or its new settings.
#   settings_restart.sh BINARY SOURCE_DIR
#
# The language "SLNG" is changed at run time through the developer option PELMOR_NVR_SET (the
# NVRAM task writes the value into the data store as a menu edit would, and saves at once; each
# such write is logged with the value it replaced). So the log line of a later start shows the
# value that start found in its settings files.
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
data=$root/usr/pelmor
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the unit with PELMOR_NVR_SET=$1, log in $root/out.$2.
start() {
  PELMOR_NVR_SET=$1 "$bin" >"$root/out.$2" 2>"$root/err.$2" &
  pid=$!
}

# Waits (at most 30 s) until the log of run $1 has a line matching $2.
await() {
  for _ in $(seq 300); do
    grep -q -- "$2" "$root/out.$1" && return 0
    kill -0 "$pid" 2>/dev/null || fail "unit ended early in run $1: $(tail -n 20 "$root/out.$1" "$root/err.$1")"
    sleep 0.1
  done
  fail "run $1: no line \"$2\": $(tail -n 20 "$root/out.$1")"
}

stop() {
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  pid=
}

# 32-bit little-endian word at byte offset $2 of file $1.
word() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# The stored value of "SLNG" (slot 28060): its bit in the bitmap, its value in the entries file;
# both files have a 16-byte header.
stored_language() {
  local bits
  bits=$(word "$data/nvr_statbit.dat" $((16 + 4 * (28060 / 32))))
  [ $(( (bits >> (28060 % 32)) & 1 )) -eq 1 ] || { echo none; return; }
  word "$data/nvr_entries.dat" $((16 + 4 * 28060))
}

# 1. A fresh root: the language is set at run time and saved.
start "SLNG=12" 1
await 1 "developer setting SLNG = 12 (was unset)"
await 1 "STARTUP: software version changed"  # a fresh root has no stored version
await 1 "NVR: settings saved"
stop
[ "$(stored_language)" = 12 ] || fail "SLNG on file after run 1: $(stored_language)"
for f in nvr_entries.dat nvr_statbit.dat; do
  [ "$(head -c 4 "$data/$f")" = PNVR ] || fail "$f has no header"
done

# 2. The next start finds it.
start "SLNG=3" 2
await 2 "developer setting SLNG = 3 (was 12)"
await 2 "NVR: settings saved"
stop
[ "$(stored_language)" = 3 ] || fail "SLNG on file after run 2: $(stored_language)"

# 3. Killed at random moments during starts and saves.
for i in 1 2 3 4 5 6; do
  start "SLNG=$((20 + i))" "k$i"
  sleep "0.$((RANDOM % 6))$((RANDOM % 10))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
done

# 4. Whatever moment the last kill hit, the settings are sound: the start takes them as they are
#    and finds one of the values written before.
start "SLNG=0" 4
await 4 "developer setting SLNG = "
line=$(grep -o "developer setting SLNG = 0 (was [0-9a-z]*)" "$root/out.4")
was=${line##*was }
was=${was%)}
case "$was" in
  3 | 21 | 22 | 23 | 24 | 25 | 26) ;;
  *) fail "after the kills SLNG was \"$was\": $(grep NVR "$root/out.4")" ;;
esac
grep -q "start from their defaults" "$root/out.4" && fail "settings were dropped: $(grep NVR "$root/out.4")"
await 4 "NVR: settings saved"
stop
[ "$(stored_language)" = 0 ] || fail "SLNG on file after run 4: $(stored_language)"

echo "settings_restart: ok (SLNG after the kills: $was)"
