#!/bin/sh
# The real Velmo on a display: a file given on the command line opens as a page, typed text lands in it,
# Ctrl+S writes it back with every other byte as it was (an OEM byte and CR-only line ends included) and
# makes the backup; also under a name that is no UTF-8.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin editor-save '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
for name in prog "$(printf 'odd \377name')"; do
    printf '      PRINT *, "\202"\r      END\r' > "$work/$name.f"
    cp "$work/$name.f" "$work/original.f"
    win=
    e2e_start_velmo "$work/$name.f"
    xdotool type --delay 20 --window "$win" 'C ' || fail "could not type into the window"
    e2e_key "$win" ctrl+s || fail "could not press Ctrl+S"
    i=0
    while cmp -s "$work/$name.f" "$work/original.f"; do
        i=$((i + 1)); [ $i -gt 300 ] && fail "$name.f was not saved"
        sleep 0.1
    done
    printf 'C       PRINT *, "\202"\r      END\r' > "$work/expected.f"
    cmp -s "$work/$name.f" "$work/expected.f" || fail "saved bytes differ: $(od -c "$work/$name.f" | head -3)"
    cmp -s "$work/$name.~f" "$work/original.f" || fail "no backup of the previous contents of $name.f"
    e2e_end_velmo
done
echo "PASS"
