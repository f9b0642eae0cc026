#!/bin/sh
# The real Velmo on a display: File > Reopen opens a project from the history, a double click in the Files
# panel opens a source of it that got no page at load, it is edited, Save All saves the project with that
# source, and Ctrl+F12 shows the project selector.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin files-history '[General]\nShow splash screen=0\nStart with new source file=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
for f in a b c; do printf '      END\n' > "$work/$f.f"; done
printf '[Sources]\nFILE1=a.f\nFILE2=b.f\nFILE3=c.f\n' > "$work/prj.fpr"
printf '[History]\nH0=%s\n' "$work/prj.fpr" >> "$work/app/velmo.ini"
e2e_window_manager
e2e_start_velmo
# File > Reopen > the first entry (access key 0).
xdotool key --window "$win" alt+f || fail "could not open the File menu"
sleep 0.5
xdotool key r
sleep 0.5
xdotool key 0
sleep 1
# b.f is listed but has no page: a double click on its node in the Files panel opens it. The panel (on the
# left, 112 pixels wide by default) has selected the node of the page in front, a.f; b.f is the row below.
# The selected row is the first band of another colour below the tree's white background, 12 pixels from
# the panel's right edge.
selected_row() {
    import -window "$win" -crop 1x400+100+0 -depth 8 txt:- 2>/dev/null | awk 'NR > 1 {
        split($1, p, /[,:]/); y = p[2]; c = $3
        if (!bg) { if (c == "#FFFFFF") bg = 1 }
        else if (!top) { if (c != "#FFFFFF") top = y }
        else if (c == "#FFFFFF") { print top, y; exit }
    }'
}
row=
i=0
while [ -z "$row" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "no selected node in the Files panel"
    sleep 0.1
    row=$(selected_row)
done
set -- $row
xdotool mousemove --window "$win" 60 $(( $2 + ($2 - $1) / 2 )) click --repeat 2 --delay 80 1
sleep 1
e2e_activate "$win"
xdotool type --delay 20 --window "$win" 'C ' || fail "could not type into the window"
xdotool key --window "$win" shift+ctrl+s || fail "could not press Shift+Ctrl+S"
i=0
while [ "$(cat "$work/b.f")" != "C       END" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "b.f was not saved: $(cat "$work/b.f")"
    sleep 0.1
done
[ "$(cat "$work/a.f")" = "      END" ] || fail "a.f changed"
grep -q '^FILE2=b.f' "$work/prj.fpr" || fail "the project lost b.f: $(cat "$work/prj.fpr")"
# Set Active Project by its key.
xdotool key --window "$win" ctrl+F12
sel=$(e2e_dialog '^Project selector$')
e2e_activate "$sel"
xdotool key Escape
selector_gone() { [ -z "$(e2e_find_dialog '^Project selector$')" ]; }
wait_for 5 "the project selector stayed open" selector_gone
e2e_end_velmo
grep -q "^H0=$work/prj.fpr" "$work/app/velmo.ini" || fail "the saved project is not first in the history: $(grep '^H' "$work/app/velmo.ini")"
echo "PASS"
