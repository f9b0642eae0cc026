#!/bin/sh
# The real Velmo on a display, a file whose first line is 2 MB long: keys take the caret to the line's
# end, far into what is hidden when the page opens, and back to its first column; what is typed at both
# places lands there, and Ctrl+S writes the whole line back with every other byte as it was.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin long-line-edit '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
body() { awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "A+"; printf "1" }'; }
{ printf '      X = '; body; printf '\n      END\n'; } > "$work/long.f"
cp "$work/long.f" "$work/original.f"
e2e_start_velmo "$work/long.f"
e2e_key "$win" End || fail "could not press End"
xdotool type --delay 50 --window "$win" '+2' || fail "could not type at the line's end"
e2e_key "$win" Home || fail "could not press Home"
xdotool type --delay 50 --window "$win" 'C' || fail "could not type at the line's start"
e2e_key "$win" ctrl+s || fail "could not press Ctrl+S"
saved() { ! cmp -s "$work/long.f" "$work/original.f"; }
wait_for 60 "long.f was not saved" saved
{ printf 'C      X = '; body; printf '+2\n      END\n'; } > "$work/expected.f"
cmp -s "$work/long.f" "$work/expected.f" || fail "saved bytes differ: $(cmp "$work/long.f" "$work/expected.f")"
e2e_end_velmo
echo "PASS"
