#!/usr/bin/env bash
# The start line, an unknown option and an option without its value.
#   options.sh BINARY SOURCE_DIR
set -u
bin=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export PELMOR_ROOT=$root
unset PELMOR_CWD
fail() { echo "FAIL: $*" >&2; exit 1; }

# Log-line form: "%5d.%03d %5d.%03d %2d %s %s\r\n".
line_re='^ *[0-9]{1,5}\.[0-9]{3} +[0-9]{1,5}\.[0-9]{3} +[0-9]{1,2} [A-Z0-9]+ '

# The first line names the model; the quit timer then ends the run.
status=0
timeout 60 "$bin" task_flush quit_sec 1 >"$root/start.out" 2>"$root/start.err" || status=$?
[ "$status" -eq 4 ] || fail "quit run exited $status, expected 4"
first=$(head -n 1 "$root/start.out")
[[ "$first" == *$'\r' ]] || fail "log line does not end in CR LF: '$first'"
[[ "${first%$'\r'}" =~ ${line_re}M613vQX\ start$ ]] || fail "start line: '$first'"
[[ "$first" =~ ^\ *[0-9]+\.[0-9]{3}\ +[0-9]+\.[0-9]{3}\ 70\ MAINTHREAD\  ]] || fail "start line task: '$first'"

# An unknown word ends the process with status 1.
status=0
timeout 60 "$bin" fake_transducer bogus_option >"$root/bad.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "unknown option exited $status, expected 1"
grep -q "invalid argument bogus_option"$'\r'"\$" "$root/bad.out" || fail "no 'invalid argument' line: $(cat "$root/bad.out")"
grep -q "exit from file .* status 1"$'\r'"\$" "$root/bad.out" || fail "no exit line: $(cat "$root/bad.out")"

# An option that needs a value but stands last.
for opt in quit_sec task_add debug_sec; do
  status=0
  timeout 60 "$bin" task_flush "$opt" >"$root/last.out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$opt last exited $status, expected 1"
  grep -q "specifier required for argument $opt"$'\r'"\$" "$root/last.out" ||
    fail "no 'specifier required' line for $opt: $(cat "$root/last.out")"
done

echo "options: ok"
