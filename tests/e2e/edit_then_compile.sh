#!/bin/sh
# Real keys on the real Velmo under a window manager, as a user goes: type into the page, Ctrl+F9 compiles
# the edited text (the progress dialog comes and the program made is that of the typed text), and Shift+Ctrl+F9 (Compile All, a
# command that no menu lists) works from the keyboard too.
# $1: the build's bin folder. Needs an X display and gfortran (skipped without them).
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin edit-then-compile '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Build]\nClose progress when done=0\n'
printf '      PRINT *, 1\n      PRINT *, 2\n      END\n' > "$work/prog.f"
e2e_window_manager
e2e_start_velmo "$work/prog.f"
close_dialog() {
    e2e_activate "$(e2e_dialog '^Process$')"
    xdotool key Return
    wait_for 30 "the progress dialog stayed" e2e_no_dialog '^Process$'
    e2e_activate "$win"
}

xdotool type --delay 30 'C ' || fail "could not type into the page"
sleep 0.3
xdotool key ctrl+F9
e2e_dialog '^Process$' >/dev/null
wait_for 60 "Compile made no program" test -x "$work/prog"
close_dialog
[ "$("$work/prog" | tr -d ' ')" = 2 ] || fail "the program made is not that of the typed text"

rm -f "$work/prog" "$work/prog.o"
sleep 1  # the commands are enabled again when the window next goes idle
xdotool key shift+ctrl+F9
e2e_dialog '^Process$' >/dev/null
wait_for 60 "Compile All made no object" test -e "$work/prog.o"
close_dialog
e2e_end_velmo
echo "PASS"
