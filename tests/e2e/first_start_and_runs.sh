#!/bin/sh
# A new user's first runs, with real keys and clicks under a window manager, starting from a copy of Velmo
# that has no velmo.ini yet: the start-up question stands above the splash; the first window takes two
# thirds of the screen, in its middle; with the defaults a program's terminal window opens in front with
# the focus, Ctrl+F2 pressed in the floating Console Emulator ends a looping program, and a program that
# has ended leaves its terminal in front and focused while the frame comes back behind it; a click on the
# Run button of a maximized window runs the program, and afterwards the button looks as before and the
# window's contents fill it, also after a Console Emulator run ended with Ctrl+C; a floating panel of a
# desktop comes back above the frame, shrunk to the screen.
# $1: the build's bin folder. Needs an X display, openbox, ImageMagick and gfortran (skipped without them).
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
command -v openbox >/dev/null || { echo "SKIP: no openbox"; exit 0; }
command -v import >/dev/null || { echo "SKIP: no ImageMagick"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin first-start-and-runs ''
rm -f "$work/app/velmo.ini"
e2e_at_exit '[ ! -s "$work/loop.pid" ] || kill -KILL "$(cat "$work/loop.pid")" 2>/dev/null || true'
mkdir -p "$work/src"
cat > "$work/src/loop.f" <<'F'
      PROGRAM LOOP
      INTEGER N
      OPEN(1, FILE='../loop.pid')
      WRITE(1,'(I0)') GETPID()
      CLOSE(1)
      READ(*,*) N
   10 CALL SLEEP(1)
      GOTO 10
      END
F
cat > "$work/src/three.f" <<'F'
      PROGRAM THREE
      PRINT *, 'Three lines'
      END
F
e2e_window_manager

# ---- helpers ----
# ini_set SECTION KEY VALUE: sets a key of the (not running) Velmo's velmo.ini.
ini_set() {
    awk -v s="[$1]" -v k="$2" -v v="$3" '
        $0 == s { print; print k "=" v; done = 1; skip = 1; next }
        /^\[/ { skip = 0 }
        skip && index($0, k "=") == 1 { next }
        { print }
        END { if (!done) { print s; print k "=" v } }' "$work/app/velmo.ini" > "$work/ini.new"
    mv "$work/ini.new" "$work/app/velmo.ini"
}
# geometry WINDOW: X Y W H of the window's client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# on_top_at X Y WINDOW: the window under the pointer at X Y is WINDOW or its frame.
on_top_at() {
    xdotool mousemove "$1" "$2"
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ "$under" = "$3" ] || xwininfo -tree -id "$under" 2>/dev/null | grep -q "$(printf '0x%x' "$3") "
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
terminal() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# terminal_shown NAME: the terminal is shown, as $term (one probe: a window manager that reparents the
# window may hide it for a moment between two).
terminal_shown() { term=$(terminal "$1"); [ -n "$term" ]; }
terminal_gone() { [ -z "$(terminal "$1")" ]; }
# above LOWER UPPER: UPPER stands above LOWER in the window manager's stacking order.
above() {
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ',' '\n' | tr -d ' ' | awk '{printf "%d\n", $1}')
    lower=$(echo "$order" | grep -nx "$1" | cut -d: -f1)
    upper=$(echo "$order" | grep -nx "$2" | cut -d: -f1)
    [ -n "$lower" ] && [ -n "$upper" ] && [ "$upper" -gt "$lower" ]
}
pid_gone() { ! kill -0 "$(cat "$1")" 2>/dev/null; }
main_shown() { [ -n "$(e2e_search '^Velmo 3\.0$')" ]; }
maximized() { xprop -id "$win" _NET_WM_STATE | grep -q MAXIMIZED_VERT; }
# maximize: double click on the title bar (a window kept maximized from the last session stays so).
maximize() {
    maximized && return 0
    set -- $(geometry "$win")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 - 8)) click --repeat 2 --delay 80 1
    wait_for 10 "the window was not maximized" maximized
    sleep 0.5
}
pixel() { import -window root -crop "1x1+$1+$2" +repage txt:- | sed -n '2s/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p'; }
# The x of the Run button in a toolbar picture: the first solid black triangle (narrowing to the right).
run_button_x() {
    convert "$1" +repage txt:- | awk -F'[,: ]+' 'NR > 1 && $0 ~ /#[0-3][0-9A-F][0-3][0-9A-F][0-3][0-9A-F] / { n[$1]++ }
        END {
            prev = -2; start = -1
            for (x = 0; x <= 2000; x++) {
                if (n[x] >= 3) { if (start < 0) start = x; last = x }
                else if (start >= 0) {
                    if (last - start >= 5 && n[start + 1] >= n[last] + 4) { print int((start + last) / 2); exit }
                    start = -1
                }
            }
        }'
}
# start_maximized FILE: Velmo on FILE, maximized; wx wy ww wh its client area, corner the colour near its
# bottom right corner.
start_maximized() {
    e2e_start_velmo "$1"
    maximize
    set -- $(geometry "$win")
    wx=$1; wy=$2; ww=$3; wh=$4
    corner=$(pixel $((wx + ww - 30)) $((wy + wh - 8)))
}
corner_kept() { [ "$(pixel $((wx + ww - 30)) $((wy + wh - 8)))" = "$corner" ]; }
# run_started NAME: the build or the run of NAME is under way: its progress dialog, the frame hidden for
# the run, or the program's window.
run_started() { [ -n "$(e2e_find_dialog '^Process$')" ] || ! main_shown || terminal_shown "$1"; }
# press_f9 NAME: F9 once the frame has the focus (its shortcuts work only then), again while nothing comes
# of it: on a busy machine the command may not be enabled yet when the key arrives.
press_f9() {
    wait_for 10 "the window did not get the focus" active_is "$win"
    tries=0
    until xdotool key --window "$win" F9 && holds_within 5 run_started "$1"; do
        tries=$((tries + 1)); [ $tries -lt 4 ] || fail "F9 did not start $1"
        e2e_activate "$win"
    done
}
# run_in_terminal NAME HOW: after HOW (F9 or a click), the program's terminal opens in front with the focus.
run_in_terminal() {
    wait_for 60 "no terminal window for $1 ($2)" terminal_shown "$1"
    wait_for 10 "the terminal of $1 did not get the focus" active_is "$term"
}

# ---- the first start: the question above the splash, then the window at two thirds of the screen ----
e2e_spawn_velmo "$work/src/loop.f"
question=$(e2e_dialog '^Confirm$')
set -- $(geometry "$question")
wait_for 10 "the start-up question is hidden under another window" on_top_at $(($1 + $3 / 2)) $(($2 + $4 / 2)) "$question"
e2e_activate "$question"
xdotool key alt+n
e2e_await_main_window
set -- $(geometry "$win")
screen_w=$(xwininfo -root | awk '/Width:/ {print $2}')
screen_h=$(xwininfo -root | awk '/Height:/ {print $2}')
[ $(( ($3 - screen_w * 2 / 3) * ($3 - screen_w * 2 / 3) )) -le 400 ] || fail "the first window is $3 wide on a $screen_w screen"
[ $(( ($4 - screen_h * 2 / 3) * ($4 - screen_h * 2 / 3) )) -le 2500 ] || fail "the first window is $4 high on a $screen_h screen"
cx=$(($1 + $3 / 2 - screen_w / 2)); cy=$(($2 + $4 / 2 - screen_h / 2))
[ $((cx * cx + cy * cy)) -le 1600 ] || fail "the first window is not centred: $*"
e2e_end_velmo
# No asks again at the next start; these runs are about other things.
ini_set Messages 'Associate files' 0
ini_set General 'Show splash screen' 0

# ---- with the defaults: the terminal in front, Ctrl+F2 in the floating Console Emulator ----
e2e_start_velmo "$work/src/loop.f"
rm -f "$work/loop.pid"
press_f9 loop
run_in_terminal loop F9
wait_for 10 "the program did not start" test -s "$work/loop.pid"
xdotool type --delay 30 5
xdotool key Return
console=$(e2e_dialog '^Console Emulator$')
set -- $(geometry "$console")
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
wait_for 10 "the floating Console Emulator did not take the focus" active_is "$console"
xdotool key ctrl+F2
wait_for 10 "Ctrl+F2 in the floating Console Emulator did not stop the program" pid_gone "$work/loop.pid"
wait_for 10 "the window did not come back after the stop" main_shown
# A program that has ended: its terminal waits for a key in front, focused, the frame behind it.
e2e_end_velmo
e2e_start_velmo "$work/src/three.f"
press_f9 three
run_in_terminal three F9
wait_for 30 "the window did not come back after the program" main_shown
sleep 1
above "$win" "$term" || fail "the frame came back over the terminal that waits for its key"
active_is "$term" || fail "the terminal that waits for its key lost the focus"
xdotool key space
wait_for 10 "a key did not close the terminal" terminal_gone three
e2e_end_velmo

# ---- maximized, "Minimize on run" off: a click on the Run button; the window filled afterwards ----
ini_set Run 'Minimize on run' 0
start_maximized "$work/src/three.f"
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
import -window root -crop "${ww}x40+$wx+$((wy + 24))" +repage "$work/bar-before.png"
runx=$(run_button_x "$work/bar-before.png")
[ -n "$runx" ] || fail "the Run button was not found on the toolbar"
xdotool mousemove $((wx + runx)) $((wy + 44)) click 1
run_in_terminal three "a click on the Run button"
sleep 1
xdotool key space
wait_for 10 "a key did not close the terminal" terminal_gone three
e2e_activate "$win"
xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
sleep 1
corner_kept || fail "after the run the window's corner no longer shows $corner: the contents do not fill it"
import -window root -crop "${ww}x40+$wx+$((wy + 24))" +repage "$work/bar-after.png"
changed=$(compare -metric AE "$work/bar-before.png" "$work/bar-after.png" null: 2>&1 || true)
[ "$changed" = 0 ] || fail "the toolbar looks different after a run started from the Run button ($changed pixels)"
e2e_end_velmo

# ---- maximized, the defaults, a Console Emulator run ended with Ctrl+C ----
ini_set Run 'Minimize on run' 1
ini_set Run 'Run with' 4
start_maximized "$work/src/loop.f"
rm -f "$work/loop.pid"
press_f9 loop
wait_for 60 "the program did not start in the Console Emulator" test -s "$work/loop.pid"
console=$(e2e_dialog '^Console Emulator$')
wait_for 10 "the floating Console Emulator did not take the focus" active_is "$console"
xdotool type --delay 30 5
xdotool key Return ctrl+c
wait_for 10 "Ctrl+C did not stop the program" pid_gone "$work/loop.pid"
wait_for 10 "the window did not come back after the stop" main_shown
wait_for 10 "the window is no longer maximized" maximized
sleep 1
corner_kept || fail "after the Console Emulator run the window's corner no longer shows $corner"
e2e_end_velmo

# ---- a desktop with a floating panel taller than the screen: it comes back above the frame, on screen ----
ini_set Desktop 'Main window' '0,0,20,20,900,700'
ini_set Desktop 'Messages window' '1,,BottomMiddleDock,0,0,60,100,320,5000'
e2e_start_velmo "$work/src/three.f"
messages=$(e2e_dialog '^Messages$')
above "$win" "$messages" || fail "the floating Messages panel came back below the frame"
set -- $(geometry "$messages")
[ "$2" -ge 0 ] && [ $(($2 + $4)) -le "$screen_h" ] || fail "the floating Messages panel does not fit the screen: $*"
e2e_end_velmo
echo "PASS"
