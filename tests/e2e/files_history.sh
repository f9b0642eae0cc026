#!/bin/sh
# The real Velmo on a display: File > Reopen opens a project from the history, a source of it that got no
# page at load is opened and edited, and Save All saves the project with that source.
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
# b.f is listed but has no page: opening it shows that entry.
xdotool key --window "$win" ctrl+o
dlg=$(e2e_dialog '^Open$')
e2e_activate "$dlg"
xdotool type --delay 10 "$work/b.f"
xdotool key Return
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
e2e_end_velmo
grep -q "^H0=$work/prj.fpr" "$work/app/velmo.ini" || fail "the saved project is not first in the history: $(grep '^H' "$work/app/velmo.ini")"
echo "PASS"
