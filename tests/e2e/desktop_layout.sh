#!/bin/sh
# Desktops with a real window manager: the Messages panel, floating, is moved with the mouse; typing
# "Coding" into the desktop box and Enter saves the layout as Coding.dsk beside the INI file; Alt+F4 closes
# Velmo, which keeps "Coding" as its desktop; the next start puts the panel where it was moved to.
# $1: the build's bin folder. Needs an X display (skipped without one) and openbox.
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
# The Messages panel and the Desktop toolbar float at known places, so that the mouse can find them.
e2e_begin desktop-layout '[General]\nShow splash screen=0\nStart with new source file=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Desktop]\nMain window=0,0,20,20,700,500\nMessages window=1,,BottomMiddleDock,0,0,60,600,320,160\nDesktop toolbar=1,,TopOuterDock,0,0,800,60,240,40\n'
command -v openbox >/dev/null || fail "openbox is missing (scripts/install-deps --tests)"
e2e_window_manager 1

position() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

e2e_start_velmo
panel=$(e2e_dialog '^Messages$')
sleep 0.5
set -- $(position "$panel")
px=$1; py=$2
# Drag the panel by its title bar to 300 pixels further right.
xdotool mousemove --sync $((px + 60)) $((py + 8))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove --sync $((px + 60 + step * 50)) $((py + 8)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
set -- $(position "$panel")
mx=$1; my=$2
[ "$mx" -ge $((px + 250)) ] || fail "the panel did not move (from $px,$py to $mx,$my)"

toolbar=$(e2e_dialog '^Desktop$')
set -- $(position "$toolbar")
xdotool mousemove --sync $(($1 + 120)) $(($2 + 15))
xdotool click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 Coding
xdotool key Return
wait_for 30 "no Coding.dsk" test -s "$work/app/Coding.dsk"
grep -q '^\[Desktop\]' "$work/app/Coding.dsk" || fail "Coding.dsk has no Desktop section"
[ "$(grep -c '=' "$work/app/Coding.dsk")" -eq 13 ] || fail "Coding.dsk lacks keys: $(cat "$work/app/Coding.dsk")"
grep -q '^Messages window=1,,' "$work/app/Coding.dsk" || fail "the floating panel was not saved: $(cat "$work/app/Coding.dsk")"

e2e_activate "$win"
xdotool key alt+F4
e2e_await_end 10 Alt+F4
grep -q '^Desktop=Coding' "$work/app/velmo.ini" || fail "velmo.ini does not name the desktop Coding"

e2e_start_velmo
panel=$(e2e_dialog '^Messages$')
sleep 0.5
set -- $(position "$panel")
dx=$(( $1 - mx )); dy=$(( $2 - my ))
[ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] || fail "the panel is at $1,$2, not where it was moved ($mx,$my)"
e2e_end_velmo
echo "PASS"
