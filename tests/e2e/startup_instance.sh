#!/bin/sh
# Two real Velmo processes: the second start ends with 1 and creates nothing; the first keeps running and,
# once it has ended, writes its INI file and frees the instance lock for the next start.
# $1: the build's bin folder. Runs under the test display, or offscreen when there is none.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
. "$(dirname "$0")/../support/e2e-session.sh"
work=${TMPDIR:-/tmp}/instance.$$
e2e_guard
mkdir -p "$work/a" "$work/b"
cp "$bin/velmo" "$work/a/velmo"
cp "$bin/velmo" "$work/b/velmo"
# No questions at start-up: no association offer, no components check.
printf '[Messages]\nAssociate files=0\nInstall file missing=0\n' > "$work/a/velmo.ini"
printf '      PROGRAM HELLO\n      END\n' > "$work/hello.f"
socket=${XDG_RUNTIME_DIR:?}/Velmo3
wait_for_socket() { wait_for 10 "no instance socket at $socket" test -S "$socket"; }

"$work/a/velmo" >>"$work/velmo.log" 2>&1 &
first=$!
wait_for_socket

rc=0; "$work/b/velmo" "$work/hello.f" >>"$work/velmo.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "second start ended with $rc, not 1"
[ ! -e "$work/b/velmo.ini" ] || fail "the second start created its INI file"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

kill -TERM "$first"
rc=0; wait "$first" || rc=$?
[ "$rc" -eq 0 ] || fail "the first instance ended with $rc after SIGTERM"
grep -q '^Install Path=' "$work/a/velmo.ini" || fail "the first instance did not write its INI file"
grep -q '^Associate files=0' "$work/a/velmo.ini" || fail "the INI file lost its settings"

# The lock went with the first instance: the next start is a first instance again.
cp "$work/a/velmo.ini" "$work/b/velmo.ini"
"$work/b/velmo" >>"$work/velmo.log" 2>&1 &
first=$!
wait_for_socket
kill -TERM "$first"
rc=0; wait "$first" || rc=$?
[ "$rc" -eq 0 ] || fail "the new first instance ended with $rc"
echo "PASS"
