#!/bin/sh
# A newcomer's first hour with the installed program, driven only through keys and clicks under openbox.
# The Debian package is installed into a throw-away root and started as the desktop's menu starts it, by
# a user with a fresh home: the first start's question (Yes: .f files open with Velmo); a two-file project
# with an INCLUDE typed in; Analyze, a double click on the analyser's error, the fix typed at that line;
# Compile; a run in a terminal window and one in the Console Emulator, each with typed input; gdb in its
# terminal to a breakpoint; printing to a PDF file; the HTML export; Brazilian Portuguese and back; then
# File > Exit and a new start that finds the window's place, the panels, the project, the history and the
# run settings as they were left.
# It checks files on disk and what the screen shows (window names, the clipboard filled from the windows,
# the bands of the panels in a column of the window). On a failure the screen and the logs are left in the
# build folder's acceptance/first_hour/.
# $1: the build's bin folder. Needs an X display, openbox, ImageMagick, gfortran, ftnchek, gdb, xterm,
# dpkg, xprop and pdftotext (skipped without them).
set -eu
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
for tool in openbox import gfortran ftnchek gdb xterm dpkg cpack xprop xwininfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done
. "$(dirname "$0")/../support/e2e-session.sh"
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
e2e_release_keys
# The user is nobody when the tests run as root, and needs folders it can enter.
work=$(mktemp -d /tmp/velmo-acceptance.XXXXXX)
chmod 755 "$work"
evidence=$build/acceptance/first_hour
rm -rf "$evidence"
terminals=
user_home=
project=
finish() {
    if [ "$e2e_rc" -ne 0 ]; then
        mkdir -p "$evidence"
        import -window root "$evidence/screen.png" 2>/dev/null || true
        cp "$work"/*.log "$evidence/" 2>/dev/null || true
        cp "$user_home/config/velmo/velmo.ini" "$evidence/" 2>/dev/null || true
        ls -l "$project" > "$evidence/project.txt" 2>/dev/null || true
        echo "the screen and the logs are in $evidence" >&2
    fi
    for p in $terminals $velmo $wm; do kill -KILL "$p" 2>/dev/null || true; done
}
e2e_guard
e2e_at_exit finish

. "$(dirname "$0")/../support/package-root.sh"
package_build
package_install
package_user
project=$user_home/proj
mkdir -p "$project"
[ "$(id -u)" -ne 0 ] || chown nobody "$project"
desktop=$share/applications/org.velmo.Velmo.desktop
menu_command=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[fFuU]//')
clipboard() { XDG_RUNTIME_DIR="$work" "$bin/clipboard_text" 2>/dev/null; }

# ---- waits ----
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Asked again while it has not got it: a request that comes before the window manager has taken on a new
# window (a panel that has just come up on a slow build) is lost.
activated() {
    active_is "$1" && return 0
    xdotool windowactivate "$1" 2>/dev/null || true
    active_is "$1"
}
focus() {
    wait_for 20 "window $1 ($(xdotool getwindowname "$1" 2>/dev/null)) did not get the focus" activated "$1"
}
main_window() { win=$(e2e_search '^Velmo 3\.0$' | head -n 1); [ -n "$win" ]; }
# The splash window has no title of its own, as a menu has none.
splash_gone() { ! e2e_menu_open; }
# The user's program runs (as the user: its /proc entry is readable here).
program_running() {
    for p in /proc/[0-9]*; do [ "$(readlink "$p/exe" 2>/dev/null)" = "$project/demo" ] && return 0; done
    return 1
}
main_back() { main_window && active_is "$win"; }
# Waits for the main window to be shown and focused again (after a run, or a dialog).
to_main() {
    wait_for 60 "the main window did not come back" main_window
    focus "$win"
}
start() {
    cd "$user_home"
    start_as_installed_user "$work/velmo-$1.log" $menu_command
    velmo=$started
    cd "$work"
}
quit() {
    to_main
    e2e_menu f x
    wait_for 30 "File > Exit did not end Velmo" e2e_velmo_gone
    e2e_reap_velmo "File > Exit"
}
# dialog PATTERN: waits for a window of Velmo's named PATTERN and gives it the focus ($d), looked for
# again at each try: Qt makes a window anew when its kind changes (the floating Console Emulator, kept
# above the others while a program runs), and a slow build may show the first one for a moment;
# dialog_closed: waits until that window is no longer shown (another of the same name may follow it).
dialog_focused() { d=$(e2e_find_dialog "$1"); [ -n "$d" ] && activated "$d"; }
dialog() { wait_for 30 "no window '$1' got the focus" dialog_focused "$1"; }
closed() { ! xwininfo -id "$d" 2>/dev/null | grep -q IsViewable; }
dialog_closed() { wait_for 30 "the window '$(xdotool getwindowname "$d" 2>/dev/null)' stayed" closed; }
# A visible window of another program (a terminal) named exactly NAME.
terminal() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
terminal_shown() { t=$(terminal "$1"); [ -n "$t" ]; }
terminal_gone() { [ -z "$(terminal "$1")" ]; }
await_terminal() {
    wait_for 60 "no terminal window '$1'" terminal_shown "$1"
    terminals="$terminals $(xdotool getwindowpid "$t" 2>/dev/null || true)"
    focus "$t"
}
file_has() { grep -q -- "$2" "$1" 2>/dev/null; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
clipboard_has() { clipboard | grep -q -- "$1"; }

# ---- typing ----
# Lines typed as a user does: the editor indents a new line as the one above, so each line replaces what
# stands before the caret (Shift+Home).
type_lines() {
    first=1
    for line in "$@"; do
        [ $first = 1 ] || xdotool key Return shift+Home
        first=0
        xdotool type --delay 12 "$line"
    done
}
save_as() {
    dialog '^Save As$'
    xdotool key ctrl+a
    xdotool type --delay 12 "$1"
    xdotool key Return
    dialog_closed
}
# The Run page of the options: the "Run with" button by its access key. The key starts an animated
# click that lands a moment later, so Space clicks it at once (a second click leaves a radio button on).
run_with() {
    e2e_menu r o
    dialog '^Options$'
    xdotool key "alt+$1" space Return
    dialog_closed
    to_main
}

# ---- the screen ----
# The bands of a column of the main window's upper half, X pixels from its right edge, top to bottom: "W"
# for white rows (the insides of panels, where no text reaches that far right) and "o" for the others (bars,
# titles), with their lengths. Where the panels are and which are shown gives the bands; the bottom panels
# are left out, as a long line in the Output panel brings a scroll bar.
bands() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    import -window "$win" -crop "1x$((HEIGHT / 2))+$((WIDTH - $1))+0" -depth 8 txt:- 2>/dev/null | awk 'NR > 1 {
        c = ($3 == "#FFFFFF") ? "W" : "o"
        if (c == last) n++; else { if (last != "") printf "%s%d ", last, n; last = c; n = 1 }
    } END { printf "%s%d\n", last, n }'
}
# The y of the middle of the selected row (a band of a saturated colour) in a column X of the main window,
# between Y0 and Y1.
selected_row() {
    import -window "$win" -crop "1x$(($3 - $2))+$1+$2" -depth 8 txt:- 2>/dev/null | awk -v y0="$2" 'NR > 1 {
        split($1, p, /[,:]/); y = p[2]
        gsub(/[()]/, "", $2); split($2, c, ",")
        hi = c[1]; lo = c[1]
        for (k = 2; k <= 3; k++) { if (c[k] > hi) hi = c[k]; if (c[k] < lo) lo = c[k] }
        if (hi - lo > 60) { if (top == "") top = y; last = y }
        else if (top != "" && y > last + 1) { print y0 + int((top + last) / 2); exit }
    }'
}
placement() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
moved_to() { [ "$(placement | cut -d' ' -f1-2)" = "$1" ]; }

# openbox has taken the screen once it names itself on the root window.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_window_manager 0
wait_for 30 "openbox did not take the screen" wm_running

# ---- the first start: the question about .f files, answered Yes ----
start first
dialog '^Confirm$'
xdotool key alt+y
wait_for 60 "no main window after the first question" main_window
wait_for 30 "the splash window stayed" splash_gone
focus "$win"
wait_for 10 "the answer did not make Velmo open .f files" \
    file_has "$user_home/config/mimeapps.list" '^text/x-fortran=velmo3-file.desktop;'
file_has "$user_home/data/applications/velmo3-file.desktop" "^Exec=\"$root/usr/bin/velmo\" %F" ||
    fail "the .f association does not start the installed velmo: $(cat "$user_home/data/applications/velmo3-file.desktop")"

# ---- a project of two files with an INCLUDE, typed in ----
# The start's empty page becomes the included file.
type_lines "      INTEGER MAXN" "      PARAMETER (MAXN = 100)"
e2e_menu f a
save_as "$project/sizes.inc"
wait_for 10 "sizes.inc was not saved" file_is "$project/sizes.inc" "$(printf '      INTEGER MAXN\n      PARAMETER (MAXN = 100)')"
# Project > New Project, the main program with a mistake on line 7, Project > Save Project.
e2e_menu p n
type_lines "      PROGRAM MAIN" "      INCLUDE 'sizes.inc'" "      INTEGER N, TOTAL" "      PRINT *, 'How many?'" \
    "      READ (*, *) N" "      IF (N .GT. MAXN) N = MAXN" "      CALL ADDUP(N, TOTAL))" "      OPEN (1, FILE='total.txt')" \
    "      WRITE (1, *) TOTAL" "      CLOSE (1)" "      PRINT *, 'Total', TOTAL" "      END"
e2e_menu p s
save_as "$project/demo.fpr"
save_as "$project/main.f"
wait_for 10 "main.f was not saved" file_has "$project/main.f" "^      CALL ADDUP(N, TOTAL))\$"
# A new page for the subroutine, added to the project, saved with it.
xdotool key ctrl+n
type_lines "      SUBROUTINE ADDUP(N, TOTAL)" "      INTEGER N, TOTAL, I" "      TOTAL = 0" "      DO 10 I = 1, N" \
    "         TOTAL = TOTAL + I" "   10 CONTINUE" "      END"
e2e_menu p f
e2e_menu p s
save_as "$project/sub.f"
wait_for 10 "demo.fpr does not list both sources: $(cat "$project/demo.fpr")" \
    file_is "$project/demo.fpr" "$(printf '[Sources]\nFILE1=main.f\nFILE2=sub.f')"
wait_for 10 "sub.f was not saved" file_has "$project/sub.f" '^   10 CONTINUE$'
[ "$(wc -l < "$project/main.f")" -eq 11 ] || fail "main.f is not as typed: $(cat "$project/main.f")"

# ---- Analyze (F4): the error in the Messages panel; a double click on it leads to its line ----
# The rows of the lower left quarter, left of where the progress dialog opens: the Messages panel.
eval "$(xdotool getwindowgeometry --shell "$win")"
messages_look() {
    import -window "$win" -crop "100x$((HEIGHT / 2 - 30))+130+$((HEIGHT / 2))" png:- 2>/dev/null |
        convert - -scale "1x$((HEIGHT / 2 - 30))!" -depth 8 txt:- 2>/dev/null | md5sum
}
no_messages=$(messages_look)
messages_shown() { [ "$(messages_look)" != "$no_messages" ]; }
xdotool key F4
dialog '^Process$'
wait_for 60 "the analyser's error did not reach the Messages panel" messages_shown
# After an error the dialog waits for OK. Enter before the analysis has ended is its Cancel, after which
# it waits for OK too: Enter until it goes.
progress_gone() {
    closed && return 0
    focus "$d"
    xdotool key Return
    i=0; while ! closed && [ $i -lt 20 ]; do sleep 0.1; i=$((i + 1)); done
    closed
}
wait_for 60 "the progress dialog of the analysis stayed" progress_gone
to_main
# Home selects the first message; its row is then the selected band low in the window's left half.
xdotool mousemove --window "$win" $((WIDTH / 4)) $((HEIGHT - 80)) click 1
xdotool key Home
message_row() { row=$(selected_row $((WIDTH / 4)) $((HEIGHT / 2)) $((HEIGHT - 30))); [ -n "$row" ]; }
wait_for 30 "the Messages panel shows no message selected" message_row
xdotool mousemove --window "$win" $((WIDTH / 4)) "$row" click --repeat 2 --delay 80 1
# The caret is on the faulty line: its text, copied, is the line typed with the mistake.
at_error_line() { xdotool key Home shift+End ctrl+c; clipboard_has '^      CALL ADDUP(N, TOTAL))$'; }
wait_for 30 "the double click on the message did not lead to line 7: $(clipboard)" at_error_line
xdotool type --delay 12 "      CALL ADDUP(N, TOTAL)"
xdotool key ctrl+s
wait_for 10 "the fixed line was not saved" file_has "$project/main.f" "^      CALL ADDUP(N, TOTAL)\$"

# ---- Compile (Ctrl+F9) ----
xdotool key ctrl+F9
wait_for 120 "Compile made no program" test -x "$project/demo"
wait_for 30 "the progress dialog of a clean build stayed" e2e_no_dialog '^Process$'
to_main

# ---- Execute (Shift+F9) in a terminal window (the default), with typed input ----
xdotool key shift+F9
await_terminal demo
xdotool type --delay 30 10
xdotool key Return
wait_for 30 "the program in the terminal did not get 10" file_has "$project/total.txt" '^ *55$'
# Its terminal waits for a key once it has ended, and the frame comes back behind it. The key goes to the
# terminal when it has the focus (under load the frame may have taken it: the user clicks the terminal).
program_ended() { ! program_running; }
wait_for 30 "the program did not end" program_ended
wait_for 60 "the main window did not come back after the program" main_window
focus "$t"
xdotool key space
wait_for 30 "a key did not close the program's terminal" terminal_gone demo
to_main

# ---- in the Console Emulator, with typed input ----
rm -f "$project/total.txt"
run_with n
xdotool key shift+F9
dialog '^Console Emulator$'
wait_for 60 "the program did not start in the Console Emulator" program_running
xdotool type --delay 30 12
xdotool key Return
wait_for 30 "the program in the Console Emulator did not get 12" file_has "$project/total.txt" '^ *78$'
to_main
# The docked panel, top right, shows the program's dialogue.
console_shows() {
    xdotool mousemove --window "$win" $((WIDTH - 100)) 150 click 1
    xdotool key ctrl+a ctrl+c
    clipboard_has 'Total *78'
}
wait_for 30 "the Console Emulator does not show the program's answer: $(clipboard)" console_shows
clipboard_has 'How many?' || fail "the Console Emulator lacks the prompt: $(clipboard)"

# ---- Debug (F8): gdb in a terminal, to a breakpoint in the subroutine ----
focus "$win"
xdotool key F8
await_terminal gdb
for command in "set logging file $user_home/gdb.log" "set logging overwrite on" "set logging enabled on" \
               "break sub.f:5" "run"; do
    xdotool type --delay 12 "$command"
    xdotool key Return
done
# The program asks in the same terminal.
wait_for 60 "gdb did not start the program" program_running
xdotool type --delay 30 3
xdotool key Return
wait_for 60 "gdb did not stop at the breakpoint: $(cat "$user_home/gdb.log" 2>/dev/null)" \
    file_has "$user_home/gdb.log" '^Breakpoint 1, addup (n=3, total=0) at .*sub\.f:5'
xdotool type --delay 12 "print I"
xdotool key Return
wait_for 30 "gdb did not print I" file_has "$user_home/gdb.log" '^\$1 = 1$'
xdotool type --delay 12 quit
xdotool key Return
# "A debugging session is active ... Quit anyway? (y or n)"
xdotool type y
xdotool key Return
wait_for 30 "gdb's terminal stayed" terminal_gone gdb
to_main

# ---- File > Print to a PDF file, File > Export > to HTML ----
xdotool key ctrl+p
dialog '^Print$'
xdotool key Return
wait_for 60 "nothing was printed to $user_home/print.pdf" test -s "$user_home/print.pdf"
printed() { pdftotext -layout "$user_home/print.pdf" - 2>/dev/null | grep -q "$1"; }
wait_for 10 "the printed page lacks the subroutine" printed 'SUBROUTINE ADDUP(N, TOTAL)'
printed 'Page 1 of 1' || fail "the printed page lacks \"Page 1 of 1\""
to_main
e2e_menu f e
wait_for 10 "the Export menu did not open" e2e_menu_open 2
xdotool key h
save_as "$project/sub.html"
wait_for 30 "sub.html was not written" file_has "$project/sub.html" '</html>'
grep -q '<span class="key">SUBROUTINE</span>' "$project/sub.html" || fail "the export lacks the highlighted keyword"

# ---- Help > Program language: Brazilian Portuguese, then back to English ----
to_main
e2e_menu h p
dialog '^Language selector$'
xdotool key End Return
dialog_closed
# The menus speak Portuguese: Ajuda > Idioma do programa opens the selector under its Portuguese name.
to_main
e2e_menu u i
dialog '^Seletor de idioma$'
xdotool key Home Return
dialog_closed
to_main
e2e_menu h p
dialog '^Language selector$'
xdotool key Escape
dialog_closed

# ---- the layout: the window dragged by its title bar, View > Input Data hidden ----
to_main
column=40
with_input=$(bands $column)
e2e_menu v i
hidden() { layout=$(bands $column); [ "$layout" != "$with_input" ]; }
wait_for 10 "hiding the Input Data panel changed nothing on the screen" hidden
set -- $(placement)
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 - 8)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove --sync $(($1 + $3 / 2 - step * 30)) $(($2 - 8 - step * 20)); done
xdotool mouseup 1
wait_for 10 "the window was not dragged" moved_to "$(($1 - 150)) $(($2 - 100))"
where=$(placement)
# The panels settle after the move.
wait_for 10 "the panels moved after the window was dragged" hidden
left_layout=$layout
quit
ini=$user_home/config/velmo/velmo.ini
grep -q '^Run with=4$' "$ini" || fail "the Console Emulator was not kept as the run host"
grep -q "^H[0-9]*=$project/demo.fpr\$" "$ini" || fail "the project is not in the history: $(grep '^H[0-9]' "$ini")"
grep -q '^Input window=0,' "$ini" || fail "the hidden Input Data panel was not kept: $(grep '^Input window' "$ini")"
grep -q '^Language file=$' "$ini" || fail "English was not kept: $(grep '^Language file' "$ini")"

# ---- the next start: the window, the panels, the project, the history and the run host again ----
start again
wait_for 60 "no main window at the second start" main_window
wait_for 30 "the splash window stayed" splash_gone
focus "$win"
[ "$(placement)" = "$where" ] || fail "the window is at $(placement), not where it was left ($where)"
same_layout() { [ "$(bands $column)" = "$left_layout" ]; }
wait_for 20 "the panels are not as they were left: $(bands $column) instead of $left_layout" same_layout
# The project is open again with its pages: the page in front holds one of its sources, whole.
project_page() { xdotool key ctrl+a ctrl+c; clipboard_has '^      END$' && clipboard_has 'SUBROUTINE ADDUP\|PROGRAM MAIN'; }
wait_for 30 "the project's pages did not come back: $(clipboard)" project_page
# Closed, it is the first entry of File > Reopen, which opens it again. Its first line is copied before,
# so that only a page opened again fills the clipboard with a whole source.
xdotool key ctrl+Home shift+End ctrl+c
first_line() { [ "$(clipboard | wc -l)" -eq 0 ] && clipboard_has 'SUBROUTINE ADDUP\|PROGRAM MAIN'; }
wait_for 10 "the first line was not copied: $(clipboard)" first_line
e2e_menu p c
e2e_menu f r
wait_for 10 "the Reopen menu did not open" e2e_menu_open 2
xdotool key 0
wait_for 30 "File > Reopen > 0 did not open the project: $(clipboard)" project_page
# The run host is still the Console Emulator.
rm -f "$project/total.txt"
xdotool key shift+F9
dialog '^Console Emulator$'
wait_for 60 "the program did not start in the Console Emulator" program_running
xdotool type --delay 30 4
xdotool key Return
wait_for 30 "the program in the Console Emulator did not get 4" file_has "$project/total.txt" '^ *10$'
quit
echo "PASS"
