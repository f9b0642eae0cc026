#!/bin/sh
# The real Velmo on a display: a file given on the command line opens as a page, typed text lands in it,
# Ctrl+S writes it back with every other byte as it was (an OEM byte and CR-only line ends included) and
# makes the backup; also under a name that is no UTF-8.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
work=${TMPDIR:-/tmp}/editor-save.$$
mkdir -p "$work/app"
cp "$bin/velmo" "$work/app/velmo"
printf '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n' > "$work/app/velmo.ini"
velmo=
# Whatever happens, no Velmo outlives the test (a failed run may have left a question open).
trap '[ -n "$velmo" ] && kill -KILL "$velmo" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for name in prog "$(printf 'odd \377name')"; do
    printf '      PRINT *, "\202"\r      END\r' > "$work/$name.f"
    cp "$work/$name.f" "$work/original.f"
    "$work/app/velmo" "$work/$name.f" &
    velmo=$!
    i=0
    win=
    while [ -z "$win" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no Velmo window"
        sleep 0.1
        # Other tests may show Velmo windows on the same display: only this process's window.
        win=$(xdotool search --onlyvisible --pid "$velmo" --name '^Velmo 3\.0' 2>/dev/null | head -n 1 || true)
    done
    sleep 0.5
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool type --delay 20 --window "$win" 'C ' || fail "could not type into the window"
    xdotool key --window "$win" ctrl+s || fail "could not press Ctrl+S"
    i=0
    while cmp -s "$work/$name.f" "$work/original.f"; do
        i=$((i + 1)); [ $i -gt 50 ] && fail "$name.f was not saved"
        sleep 0.1
    done
    printf 'C       PRINT *, "\202"\r      END\r' > "$work/expected.f"
    cmp -s "$work/$name.f" "$work/expected.f" || fail "saved bytes differ: $(od -c "$work/$name.f" | head -3)"
    cmp -s "$work/$name.~f" "$work/original.f" || fail "no backup of the previous contents of $name.f"
    kill -TERM "$velmo"
    rc=0; wait "$velmo" || rc=$?
    velmo=
    [ "$rc" -eq 0 ] || fail "Velmo ended with $rc after SIGTERM"
done
echo "PASS"
