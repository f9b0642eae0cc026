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
e2e_key "$win" alt+f || fail "could not open the File menu"
sleep 0.5
xdotool key r
sleep 0.5
xdotool key 0
sleep 1
# b.f is listed but has no page: a double click on its node in the Files panel opens it. The panel is on
# the left, 112 pixels wide by default. In a column of it, 12 pixels from its right edge (past the texts),
# the selected row is the one band of a saturated colour, which gives the row height, and the rows above it
# are the tree's white background. Rows: prj.fpr, a.f, b.f, c.f.
tree_rows() {
    import -window "$win" -crop 1x400+100+0 -depth 8 txt:- 2>/dev/null | awk 'NR > 1 {
        split($1, p, /[,:]/); y = p[2]
        gsub(/[()]/, "", $2); split($2, c, ",")
        hi = c[1]; lo = c[1]
        for (k = 2; k <= 3; k++) { if (c[k] > hi) hi = c[k]; if (c[k] < lo) lo = c[k] }
        white[y] = $3 == "#FFFFFF"
        if (hi - lo > 60) { if (top == "") top = y }
        else if (top != "" && end == "") end = y
    }
    END {
        if (top == "" || end == "" || end - top < 8) exit
        first = top
        while (white[first - 1]) first--
        print first, end - top, int((top - first) / (end - top) + 0.5)
    }'
}
# "first-row-y row-height selected-row" once the tree shows the project with a.f selected.
rows=
i=0
until [ -n "$rows" ] && [ "$(echo "$rows" | cut -d' ' -f3)" = 1 ]; do
    i=$((i + 1)); [ $i -gt 300 ] && fail "the Files panel does not show a.f selected: ${rows:-no selection}"
    sleep 0.1
    rows=$(tree_rows)
done
set -- $rows
xdotool mousemove --window "$win" 60 $(( $1 + 2 * $2 + $2 / 2 )) click --repeat 2 --delay 80 1
i=0
until [ "$(tree_rows | cut -d' ' -f3)" = 2 ]; do
    i=$((i + 1)); [ $i -gt 300 ] && fail "the double click did not reach b.f's node: $(tree_rows)"
    sleep 0.1
done
sleep 0.5
e2e_activate "$win"
xdotool type --delay 20 --window "$win" 'C ' || fail "could not type into the window"
e2e_key "$win" shift+ctrl+s || fail "could not press Shift+Ctrl+S"
i=0
while [ "$(cat "$work/b.f")" != "C       END" ]; do
    i=$((i + 1)); [ $i -gt 300 ] && fail "b.f was not saved: $(cat "$work/b.f")"
    sleep 0.1
done
[ "$(cat "$work/a.f")" = "      END" ] || fail "a.f changed"
grep -q '^FILE2=b.f' "$work/prj.fpr" || fail "the project lost b.f: $(cat "$work/prj.fpr")"
# Set Active Project by its key.
e2e_key "$win" ctrl+F12
sel=$(e2e_dialog '^Project selector$')
e2e_activate "$sel"
xdotool key Escape
selector_gone() { [ -z "$(e2e_find_dialog '^Project selector$')" ]; }
wait_for 30 "the project selector stayed open" selector_gone
e2e_end_velmo
grep -q "^H0=$work/prj.fpr" "$work/app/velmo.ini" || fail "the saved project is not first in the history: $(grep '^H' "$work/app/velmo.ini")"
echo "PASS"
