#!/bin/sh
# A newcomer's first hour on a fresh copy with no velmo.ini, under openbox with real keys and clicks: after
# the first question, Run > Compilation Options shows the build settings on
# the Run page and they reach velmo.ini; a clean Compile's progress dialog closes by itself; Analyze (F4)
# fills the Output panel with the analyser's own report; a search that finds nothing is an "Information"
# notice; File > Print to a PDF file prints the file name and "Page 1 of 1".
# $1: the build's bin folder. Needs an X display, gfortran and ftnchek (skipped without them).
set -eu
bin=$(cd "$1" && pwd)
command -v gfortran >/dev/null && command -v ftnchek >/dev/null || { echo "SKIP: no gfortran or ftnchek"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin first-hour ''
rm -f "$work/app/velmo.ini"
printf '      PROGRAM PROG\n      INTEGER I, J\n      I = 3\n      PRINT *, I\n      END\n' > "$work/prog.f"
clip() { "$bin/clipboard_text"; }
clip_has() { clip | grep -q -- "$1"; }
e2e_window_manager
cd "$work"
e2e_spawn_velmo "$work/prog.f"

# The first start asks about .f files (its words are checked by the start-up tests): No.
question=$(e2e_dialog '^Confirm$')
e2e_activate "$question"
xdotool key alt+n
main_window() { win=$(e2e_search '^Velmo 3\.0' | head -n 1); [ -n "$win" ]; }
wait_for 60 "no main window after the first question" main_window
sleep 0.5
e2e_activate "$win"

# The build settings on the Run page: untick incremental builds (Alt+Y), three jobs (Alt+J), Enter is OK.
xdotool key --delay 200 alt+r o
dialog=$(e2e_dialog '^Options$')
e2e_activate "$dialog"
xdotool key --delay 200 alt+y alt+j ctrl+a
xdotool type --delay 30 3
xdotool key Return
wait_for 10 "Enter did not close the options dialog" e2e_no_dialog '^Options$'

# A clean Compile: the program is made and the progress dialog goes by itself.
e2e_activate "$win"
xdotool key ctrl+F9
wait_for 60 "Compile made no program" test -x "$work/prog"
wait_for 10 "the progress dialog of a clean build waits for OK" e2e_no_dialog '^Process$'

# Analyze: the Output panel (bottom right) holds the analyser's report.
e2e_activate "$win"
xdotool key F4
eval "$(xdotool getwindowgeometry --shell "$win")"
output_has_report() {
    xdotool mousemove --window "$win" $((WIDTH * 3 / 4)) $((HEIGHT - 60)) click 1
    xdotool key ctrl+a ctrl+c
    clip_has 'FTNCHEK'
}
wait_for 60 "the Output panel does not show the analyser's report: $(clip)" output_has_report
clip_has 'never' || fail "the report lacks its warning: $(clip)"
wait_for 10 "the progress dialog of the analysis waits for OK" e2e_no_dialog '^Process$'

# A search that finds nothing is a notice.
e2e_activate "$win"
xdotool mousemove --window "$win" $((WIDTH / 2)) $((HEIGHT / 3)) click 1
xdotool key ctrl+f
find=$(e2e_dialog '^Find')
e2e_activate "$find"
xdotool type --delay 30 zzzz
xdotool key Return
notice=$(e2e_dialog '^Information$')
e2e_activate "$notice"
xdotool key Return
wait_for 10 "the notice stayed" e2e_no_dialog '^Information$'
find=$(e2e_find_dialog '^Find')
if [ -n "$find" ]; then
    e2e_activate "$find"
    xdotool key Escape
    wait_for 10 "the Find dialog stayed" e2e_no_dialog '^Find'
fi

# Printing to a PDF file: the page carries the file name and "Page 1 of 1" though nobody set a header.
e2e_activate "$win"
xdotool key ctrl+p
print=$(e2e_dialog '^Print$')
e2e_activate "$print"
xdotool key Return
wait_for 30 "nothing was printed to $HOME/print.pdf" test -s "$HOME/print.pdf"
printed_has() { pdftotext -layout "$HOME/print.pdf" - 2>/dev/null | grep -q "$1"; }
wait_for 10 "the page lacks the file name" printed_has 'prog\.f'
printed_has 'Page 1 of 1' || fail "the page lacks \"Page 1 of 1\": $(pdftotext -layout "$HOME/print.pdf" - | head -5)"

e2e_end_velmo
grep -q '^Workers=3' "$work/app/velmo.ini" || fail "the jobs were not stored: $(grep -A3 '^\[Build\]' "$work/app/velmo.ini")"
grep -q '^Incremental=0' "$work/app/velmo.ini" || fail "incremental builds were not switched off"
echo "PASS"
