#!/bin/sh
# The real Velmo on a display with real key presses: F9 compiles and runs a program in the Console
# Emulator, the console has the focus once the program runs, typed keys (Backspace too) reach the program's
# READ, and Esc stops it with nothing left running. Then the same with "Minimize on run" under a window
# manager: the main window hides, the emulator floats, and what the user types still reaches the program.
# $1: the build's bin folder. Needs an X display and gfortran (skipped without them).
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
settings='[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Run]\nRun with=4\nEnable input=0\nMinimize on run='
e2e_begin run-console "${settings}0\n"
# The program loops until it is ended: a failed run must not leave it behind.
e2e_at_exit '[ ! -s "$work/pid.txt" ] || kill -KILL "$(cat "$work/pid.txt")" 2>/dev/null || true'
cat > "$work/greet.f" <<'F'
      PROGRAM GREET
      CHARACTER*40 NAME
      OPEN(1, FILE='pid.txt')
      WRITE(1,'(I0)') GETPID()
      CLOSE(1)
      WRITE(*,'(A)',ADVANCE='NO') 'Name? '
      READ(*,'(A)') NAME
      OPEN(2, FILE='greeting.txt')
      WRITE(2,'(A)') TRIM(NAME)
      CLOSE(2)
   10 CALL SLEEP(1)
      GOTO 10
      END
F
gone() { ! kill -0 "$pid" 2>/dev/null || grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; }
tarvik_left() { pgrep -f "^$work/app/tarvik" >/dev/null; }
no_tarvik() { ! tarvik_left; }
# run_and_type NAME ACTIVATE: F9, NAME typed to the program's READ (after giving the frame the focus when
# ACTIVATE is 1), then Esc ends it with nothing left running.
run_and_type() {
    rm -f "$work/pid.txt" "$work/greeting.txt"
    e2e_start_velmo "$work/greet.f"
    e2e_key "$win" F9 || fail "could not press F9"
    wait_for 60 "the program did not start ($1)" test -s "$work/pid.txt"
    pid=$(cat "$work/pid.txt")
    # The progress dialog closes as the program starts, and then the console takes the focus.
    wait_for 30 "the progress dialog stayed ($1)" e2e_no_dialog '^Process$'
    sleep 1
    # Without a window manager nothing gives the frame back the focus when the progress dialog goes.
    [ "$2" = 1 ] && e2e_activate "$win"
    # A typo put right with Backspace: the erase must reach the program's terminal.
    xdotool type --delay 30 "${1}x" || fail "could not type"
    xdotool key BackSpace Return
    wait_for 30 "the typed name $1 did not reach the program" grep -qx "$1" "$work/greeting.txt"
    kill -0 "$pid" 2>/dev/null || fail "the program ended by itself ($1)"
    xdotool key Escape
    wait_for 30 "Esc did not stop the program ($1)" gone
    wait_for 30 "tarvik is still running ($1)" no_tarvik
    e2e_end_velmo
}
# Within the frame the console has the focus: typing goes to the program.
run_and_type Ada 1
# Minimised: nothing but the floating emulator is left to type into, and the keys must reach it.
printf '%b' "${settings}1\n" > "$work/app/velmo.ini"
e2e_window_manager
run_and_type Bea 0
echo "PASS"
