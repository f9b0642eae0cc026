#!/bin/sh
# Real key presses on the real Velmo with its default build settings (all cores, incremental): Ctrl+F9
# compiles a source, and a second Ctrl+F9 with nothing changed leaves its object alone.
# $1: the build's bin folder. Needs an X display and gfortran (skipped without them).
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin compile-again '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Build]\nClose progress when done=0\n'
printf '      PROGRAM PROG\n      CALL HI\n      END\n      SUBROUTINE HI\n      PRINT *, 1\n      END\n' > "$work/prog.f"
# A visible window of this Velmo whose title is exactly $1 (a search by name also finds windows whose other
# names match).
window() {
    for w in $(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return; }
    done
}
frame() { xdotool search --onlyvisible --pid "$velmo" --name '^Velmo 3\.0' 2>/dev/null | head -n 1 || true; }
has_frame() { [ -n "$(frame)" ]; }
has_window() { [ -n "$(window "$1")" ]; }
no_window() { [ -z "$(window "$1")" ]; }
stamp() { stat -c '%y %s' "$work/prog.o" 2>/dev/null || echo none; }
changed() { [ "$(stamp)" != "$1" ]; }

# One build by key: the progress dialog comes, then the build's end (the object's stamp or a pause), then
# Return closes the dialog.
build() {  # key, test for the end...
    key=$1; shift
    sleep 1  # the commands are enabled again when the window next goes idle
    win=$(frame)
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    # On a loaded machine the page may still be loading or the command not yet enabled, and the key is
    # ignored: press it again. A press that arrives while the dialog is up is blocked by it.
    tries=0
    until has_window 'Process'; do
        tries=$((tries + 1)); [ $tries -gt 5 ] && fail "no progress dialog after $key"
        xdotool windowfocus --sync "$win" 2>/dev/null || true
        e2e_key "$win" "$key" || fail "could not press $key"
        i=0; while [ $i -lt $((50 * e2e_scale)) ] && ! has_window 'Process'; do sleep 0.1; i=$((i + 1)); done
    done
    "$@"
    # Return is OK once the driver has ended; before that it would be Cancel, so the dialog stays until
    # its end and Return is pressed again.
    tries=0
    until no_window 'Process'; do
        tries=$((tries + 1)); [ $tries -gt 5 ] && fail "the progress dialog stayed after $key"
        dialog=$(window 'Process')
        [ -n "$dialog" ] || continue
        xdotool windowfocus --sync "$dialog" 2>/dev/null || true
        sleep 0.3
        xdotool key Return
        i=0; while [ $i -lt $((50 * e2e_scale)) ] && ! no_window 'Process'; do sleep 0.1; i=$((i + 1)); done
    done
}

# Without a window manager nobody makes the frame the active window again once the dialog has gone, and
# Qt then drops the next shortcut.
e2e_window_manager
e2e_spawn_velmo "$work/prog.f"
wait_for 10 "no Velmo window" has_frame
sleep 0.5

build ctrl+F9 wait_for 60 "Compile made no program" test -x "$work/prog"
sleep 0.3
first=$(stamp)
[ "$first" != none ] || fail "no object beside the source"
build ctrl+F9 sleep 3
[ "$(stamp)" = "$first" ] || fail "a second Compile with nothing changed made the object again"
[ "$("$work/prog" | tr -d ' ')" = 1 ] || fail "the program does not run"

e2e_end_velmo
echo "PASS"
