#!/bin/sh
# A velmo.ini that cannot be read (a named pipe, a folder, a link loop): Velmo says so at start and a
# termination signal ends it at once, whatever box is up, leaving the file as it was.
# $1: the build's bin folder. Runs under the test display, or offscreen when there is none.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
. "$(dirname "$0")/../support/e2e-session.sh"
work=${TMPDIR:-/tmp}/unreadable.$$
e2e_guard
for kind in fifo folder loop; do
    mkdir -p "$work/$kind"
    cp "$bin/velmo" "$work/$kind/velmo"
    ini=$work/$kind/velmo.ini
    case $kind in
        fifo) mkfifo "$ini" ;;
        folder) mkdir "$ini" ;;
        loop) ln -s velmo.ini "$ini" ;;
    esac
    "$work/$kind/velmo" >>"$work/velmo.log" 2>&1 &
    velmo=$!
    # On a display the box that says so is up; offscreen it cannot be seen, and Velmo is given a while.
    if [ -n "${DISPLAY:-}" ]; then
        wait_for 60 "$kind: no box says that velmo.ini cannot be read" e2e_dialog_found '^Warning$'
    else
        sleep "$(e2e_seconds 2)"
    fi
    kill -0 "$velmo" 2>/dev/null || fail "$kind: Velmo ended on its own"
    kill -TERM "$velmo"
    wait_for 5 "$kind: Velmo still runs 5 s after SIGTERM" e2e_velmo_gone
    rc=0; wait "$velmo" || rc=$?
    velmo=""
    [ "$rc" -eq 0 ] || fail "$kind: ended with $rc"
    case $kind in
        fifo) [ -p "$ini" ] || fail "the named pipe was replaced" ;;
        folder) [ -d "$ini" ] || fail "the folder was replaced" ;;
        loop) [ -L "$ini" ] && [ "$(readlink "$ini")" = velmo.ini ] || fail "the link was replaced" ;;
    esac
done
echo "PASS"
