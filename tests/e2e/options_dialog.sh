#!/bin/sh
# The real Velmo on a display: Alt+O, E (Options > Environment Options) opens the options dialog on its
# General page; a real click unticks "New window maximized", Space ticks "Start with new source file" off,
# Enter is OK, and both settings reach the settings file when Velmo ends.
# $1: the build's bin folder. Needs an X display (skipped without one); starts openbox when it can.
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin options-dialog '[General]\nShow splash screen=0\nNew window maximized=1\nStart with new source file=1\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
printf '      END\n' > "$work/prog.f"
e2e_window_manager
e2e_start_velmo "$work/prog.f"

xdotool key alt+o
sleep 0.5
xdotool key e
dialog=$(e2e_dialog '^Options$')
e2e_activate "$dialog"
# The first box of the General page sits at the top left of the page.
xdotool mousemove --window "$dialog" 28 53 click 1
sleep 0.2
xdotool key Tab space Return
wait_for 30 "Enter did not close the dialog" e2e_no_dialog '^Options$'
e2e_end_velmo
grep -q '^New window maximized=0' "$work/app/velmo.ini" || fail "the click was not stored: $(grep -i maximized "$work/app/velmo.ini")"
grep -q '^Start with new source file=0' "$work/app/velmo.ini" || fail "Space was not stored: $(grep -i 'new source' "$work/app/velmo.ini")"
echo "PASS"
