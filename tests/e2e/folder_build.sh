#!/bin/sh
# Folders that bring their own build, in the real Velmo under openbox with real keys: a CMake folder (two
# targets, one a library with a module) opened with File > Open Folder and a make folder named on the command
# line. In each, F9 builds the folder with its own tool and runs its program in the Console Emulator, where
# the typed answer reaches the program's READ; Ctrl+F2 stops it with nothing of the run left; a compile error
# of Ctrl+F9 is a message in the Messages tree, and Return on it shows the source at the error's line.
# $1: the build's bin folder. Needs an X display, gfortran, cmake, ninja and make (skipped without them).
set -eu
bin=$(cd "$1" && pwd)
for tool in gfortran cmake ninja make; do
    command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done
. "$(dirname "$0")/../support/e2e-session.sh"
. "$(dirname "$0")/../support/folder-e2e.sh"
e2e_begin folder-build '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Run]\nRun with=4\nEnable input=0\nMinimize on run=0\n[Build]\nClose progress when done=1\n'
e2e_at_exit '[ ! -s "$work/pid" ] || kill -KILL "$(cat "$work/pid")" 2>/dev/null || true'

# The same sources in both folders: a module in src/, the program in app/, which asks for a number, writes its
# square and waits to be stopped.
sources() {
    mkdir -p "$1/src" "$1/app"
    printf 'module shapes\ncontains\n  real function square(a)\n    real, intent(in) :: a\n    square = a * a\n  end function\nend module\n' \
        > "$1/src/shapes.f90"
    cat > "$1/app/main.f90" <<F
program area
  use shapes
  real :: x
  integer :: u
  open (newunit=u, file='$work/pid')
  write (u, '(I0)') getpid()
  close (u)
  write (*, '(A)', advance='no') 'Side? '
  read *, x
  open (newunit=u, file='$work/answer')
  write (u, '(F0.2)') square(x)
  close (u)
  do
    call sleep(1)
  end do
end program
F
}
sources "$work/cm"
cat > "$work/cm/CMakeLists.txt" <<'F'
cmake_minimum_required(VERSION 3.20)
project(Shapes LANGUAGES Fortran)
add_library(shapes STATIC src/shapes.f90)
add_executable(area app/main.f90)
target_link_libraries(area PRIVATE shapes)
F
sources "$work/mk"
printf 'area: shapes.o main.o\n\tgfortran -o $@ shapes.o main.o\nshapes.o: src/shapes.f90\n\tgfortran -c src/shapes.f90\nmain.o: app/main.f90 shapes.o\n\tgfortran -c app/main.f90\nclean:\n\trm -f area *.o *.mod\n' \
    > "$work/mk/Makefile"

folder_tool_wrappers cmake make

gone() { ! kill -0 "$pid" 2>/dev/null || grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; }
nothing_left() { ! pgrep -f "^$work/app/tarvik" >/dev/null && ! pgrep -f "cmake --build $work" >/dev/null; }

# build_run_stop FOLDER: F9 builds and runs the folder's program; 7 typed to it gives 49; Ctrl+F2 stops it.
build_run_stop() {
    rm -f "$work/pid" "$work/answer"
    e2e_key "$win" F9
    wait_for 240 "the program of $1 did not start" test -s "$work/pid"
    pid=$(cat "$work/pid")
    wait_for 30 "the progress dialog stayed ($1)" e2e_no_dialog '^Process$'
    # A click into the Console Emulator (the upper left of the frame's running desktop) gives it the keys.
    e2e_activate "$win"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --window "$win" $((WIDTH / 6)) $((HEIGHT / 4)) click 1
    xdotool type --delay 30 7
    xdotool key Return
    wait_for 30 "the typed number did not reach the program of $1" grep -qx "49.00" "$work/answer"
    e2e_key "$win" ctrl+F2
    wait_for 30 "Ctrl+F2 did not stop the program of $1" gone
    wait_for 30 "the run of $1 left processes behind" nothing_left
}

# error_leads_to_line FOLDER: a compile error in app/main.f90 line 4, built with Ctrl+F9, is the first
# message; Return on it shows the line.
error_leads_to_line() {
    sed -i '4s/.*/  integer :: = u/' "$1/app/main.f90"
    folder_build_failed ctrl+F9 "$1"
    folder_message_shows '  integer :: = u'
}

e2e_window_manager
# The CMake folder through File > Open Folder and its folder dialog.
e2e_start_velmo
# The menu may not be open yet when its key comes: the keys again until the dialog is there.
tries=0
until [ -n "$(e2e_find_dialog 'Open Folder')" ]; do
    tries=$((tries + 1)); [ $tries -gt 5 ] && fail "File > Open Folder showed no folder dialog"
    e2e_key "$win" Escape alt+f
    xdotool key f
    i=0; while [ $i -lt 50 ] && [ -z "$(e2e_find_dialog 'Open Folder')" ]; do sleep 0.1; i=$((i + 1)); done
done
chooser=$(e2e_dialog 'Open Folder')
e2e_activate "$chooser"
xdotool key ctrl+a
xdotool type --delay 20 "$work/cm"
xdotool key Return
wait_for 30 "the folder dialog did not close" e2e_no_dialog 'Open Folder'
build_run_stop "$work/cm"
[ -x "$work/cm/build-velmo/area" ] || fail "the CMake build folder holds no program: $(ls "$work/cm")"
error_leads_to_line "$work/cm"
e2e_end_velmo

# The make folder named on the command line.
e2e_start_velmo "$work/mk"
build_run_stop "$work/mk"
error_leads_to_line "$work/mk"
e2e_end_velmo
grep -q "$work/cm" "$work/app/velmo.ini" || fail "the folder history does not hold $work/cm"
echo "PASS"
