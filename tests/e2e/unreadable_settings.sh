#!/bin/sh
# A velmo.ini that cannot be read (a named pipe, a folder, a link loop): Velmo says so at start and a
# termination signal ends it at once, whatever box is up, leaving the file as it was.
# $1: the build's bin folder. Runs under the test display, or offscreen when there is none.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
work=${TMPDIR:-/tmp}/unreadable.$$
fail() { echo "FAIL: $*" >&2; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
for kind in fifo folder loop; do
    mkdir -p "$work/$kind"
    cp "$bin/velmo" "$work/$kind/velmo"
    ini=$work/$kind/velmo.ini
    case $kind in
        fifo) mkfifo "$ini" ;;
        folder) mkdir "$ini" ;;
        loop) ln -s velmo.ini "$ini" ;;
    esac
    "$work/$kind/velmo" &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "$kind: Velmo ended on its own"
    kill -TERM "$pid"
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "$kind: Velmo still runs 5 s after SIGTERM"
        sleep 0.05
    done
    rc=0; wait "$pid" || rc=$?
    pid=""
    [ "$rc" -eq 0 ] || fail "$kind: ended with $rc"
    case $kind in
        fifo) [ -p "$ini" ] || fail "the named pipe was replaced" ;;
        folder) [ -d "$ini" ] || fail "the folder was replaced" ;;
        loop) [ -L "$ini" ] && [ "$(readlink "$ini")" = velmo.ini ] || fail "the link was replaced" ;;
    esac
done
rm -rf "$work"
echo "PASS"
