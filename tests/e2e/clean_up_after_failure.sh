#!/bin/sh
# An end-to-end run that fails while Velmo runs a program in a terminal window ends everything it started
# (Velmo, the terminal, the program, the window manager), and nothing of it keeps the run's output open,
# so that whoever reads that output (ctest) sees its end at once.
# $1: the build's bin folder. Needs an X display, gfortran and xterm (skipped without them).
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
command -v xterm >/dev/null || { echo "SKIP: no xterm"; exit 0; }
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/e2e-session.sh"
work=${TMPDIR:-/tmp}/clean-up.$$
e2e_guard
mkdir -p "$work/out"
# What the failing run starts carries this mark as well as its own: the run's clean-up must leave none.
inner=$VELMO_E2E_MARK.inner
left() {
    grep -lzx "VELMO_E2E_INNER=$inner" /proc/[0-9]*/environ 2>/dev/null | sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'
}
e2e_at_exit 'pids=$(left); [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true'

{ VELMO_E2E_INNER=$inner "$here/../support/e2e-failing-run.sh" "$bin" "$work/out" && echo 0 > "$work/rc" ||
      echo $? > "$work/rc"; } 2>&1 | { cat > "$work/output"; touch "$work/eof"; } &
wait_for 120 "the failed run's output stayed open after it ended: $(cat "$work/rc" 2>/dev/null || echo running)" \
    test -e "$work/eof"
[ "$(cat "$work/rc")" = 1 ] || fail "the failing run ended with $(cat "$work/rc"): $(cat "$work/output")"
grep -q 'FAIL: on purpose' "$work/output" || fail "the run failed elsewhere: $(cat "$work/output")"
for what in velmo program; do
    pid=$(cat "$work/out/$what.pid")
    ! kill -0 "$pid" 2>/dev/null || fail "the $what ($pid) outlived the failed run"
done
none_left() { [ -z "$(left)" ]; }
wait_for 10 "processes of the failed run outlived it: $(left | tr '\n' ' ')" none_left
echo "PASS"
