#!/bin/sh
# Real key presses reach the page switching: Shift+Ctrl+Tab from an X keyboard (Qt sees Backtab) goes to the
# previous page, Ctrl+Tab to the next, and Ctrl+W closes nothing. Which page is in front shows in the file
# that Ctrl+S writes after typing.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin page-keys '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
for f in a b c; do printf '      END\n' > "$work/$f.f"; done
e2e_start_velmo "$work/a.f" "$work/b.f" "$work/c.f"

# Types a mark into the page in front, saves it and tells which file took it.
front() {
    xdotool type --delay 20 --window "$win" "$1"
    e2e_key "$win" ctrl+s
    i=0
    while [ $i -lt 300 ]; do
        for f in a b c; do
            grep -q "$1" "$work/$f.f" && { echo "$f"; return; }
        done
        sleep 0.1; i=$((i + 1))
    done
    echo none
}

# c.f opened last and is in front.
e2e_key "$win" ctrl+shift+Tab
[ "$(front X)" = b ] || fail "Shift+Ctrl+Tab did not go to the previous page"
e2e_key "$win" ctrl+Tab
e2e_key "$win" ctrl+Tab
[ "$(front Y)" = a ] || fail "Ctrl+Tab did not go on to the next pages"
e2e_key "$win" ctrl+w
sleep 0.3
[ "$(front Z)" = a ] || fail "Ctrl+W changed the pages"
for f in b c; do grep -q Z "$work/$f.f" && fail "a page went away with Ctrl+W"; done
kill -0 "$velmo" || fail "Velmo ended"
e2e_end_velmo
echo "PASS"
