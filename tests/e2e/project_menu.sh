#!/bin/sh
# The real Velmo from a fresh copy with no velmo.ini (the first start and its question): the Project menu
# makes a project and saves it with its new source; Ctrl+N makes a loose page, "Add Active File To Project"
# puts it into the project and Save Project names it; exit then asks nothing, as nothing changed; the next
# start reopens the project with its pages, the page in front and its caret; a project file named on the
# command line opens as that project, not as its text.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin project-menu ''
rm -f "$work/app/velmo.ini"
e2e_window_manager

# Starts Velmo with ARGS and waits for its main window, answering No to the question about .f files that
# the first start asks before it (e2e_start_velmo knows of no question).
start() {
    e2e_spawn_velmo "$@"
    win=
    asked=0
}
main_window() {
    win=$(e2e_search '^Velmo 3\.0' | head -n 1)
    [ -n "$win" ] && return 0
    question=$(e2e_find_dialog '^Confirm$')
    if [ -n "$question" ]; then
        e2e_activate "$question"
        xdotool key n
        asked=$((asked + 1))
    fi
    return 1
}
await_main_window() {
    wait_for 30 "no Velmo window" main_window
    sleep 0.5
    e2e_activate "$win"
}
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
# A Save As dialog: the name typed over whatever it proposes, then Enter.
save_as() {
    dialog=$(e2e_dialog '^Save As$')
    e2e_activate "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
}
# A menu of the menu bar by its access key once it is open, then its command's (keys after it reach Velmo
# after the command has run).
menu() { e2e_menu "$@"; }

start
await_main_window
[ "$asked" -ge 1 ] || fail "the first start asked nothing about .f files"

# Project > New Project, typed into, Project > Save Project: the project's name, then its source's.
menu p n
xdotool type --delay 20 --window "$win" 'C MAIN'
menu p s
save_as "$work/demo.fpr"
save_as "$work/main.f"
wait_for 10 "main.f was not saved" file_is "$work/main.f" 'C MAIN'
wait_for 10 "demo.fpr was not written" file_is "$work/demo.fpr" "$(printf '[Sources]\nFILE1=main.f')"

# Ctrl+N: a loose page (in the loose files' window, behind the project's), until Project > Add Active File
# To Project; Save Project then asks for its name. The keys go to the new page, and the status bar follows
# it: a key typed there changes the caret column that the bar shows.
status_bar() {
    height=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, g, "x"); print g[2] }')
    import -window "$win" -crop "260x24+0+$((height - 26))" -depth 8 txt:- 2>/dev/null | md5sum
}
xdotool key --window "$win" ctrl+n
sleep 0.5
xdotool type --delay 20 --window "$win" 'C SUB'
before=$(status_bar)
xdotool type --delay 20 --window "$win" 'X'
status_moved() { [ "$(status_bar)" != "$before" ]; }
wait_for 5 "the status bar does not show the new page" status_moved
xdotool key --window "$win" BackSpace
xdotool key --window "$win" Return
xdotool type --delay 20 --window "$win" 'C TWO'
menu p f
menu p s
save_as "$work/sub.f"
wait_for 10 "sub.f was not saved" file_is "$work/sub.f" "$(printf 'C SUB\nC TWO')"
wait_for 10 "demo.fpr does not list sub.f" file_is "$work/demo.fpr" "$(printf '[Sources]\nFILE1=main.f\nFILE2=sub.f')"
# The caret goes to the end of the first line. File > Exit: nothing changed that is not saved (the
# loose page of the start is empty), so no question stops it.
xdotool key --window "$win" ctrl+Home End
menu f x
e2e_await_end 10 "File > Exit (a question was asked?)"
grep -q '^S[0-9]*=project,1,1,1,' "$work/app/velmo.ini" || fail "the open project was not kept: $(grep '^S[0-9]' "$work/app/velmo.ini")"

# The next start: the project again, sub.f in front with its caret at the end of its first line.
start
await_main_window
[ "$asked" -eq 0 ] || fail "the next start asked about .f files again after a No"
xdotool type --delay 20 --window "$win" 'X'
xdotool key --window "$win" ctrl+s
wait_for 10 "the reopened sub.f did not take the typed X at its caret: $(cat "$work/sub.f")" \
    file_is "$work/sub.f" "$(printf 'C SUBX\nC TWO')"
[ "$(cat "$work/main.f")" = 'C MAIN' ] || fail "main.f changed: $(cat "$work/main.f")"
menu f x
e2e_await_end 10 "File > Exit after the restart"

# A project file on the command line is the project: its first source comes to the front.
printf 'C O\n' > "$work/o.f"
printf '[Sources]\nFILE1=o.f\n' > "$work/other.fpr"
start "$work/other.fpr"
await_main_window
xdotool type --delay 20 --window "$win" 'Y'
xdotool key --window "$win" ctrl+s
wait_for 10 "o.f did not take the typed Y: $(cat "$work/o.f")" file_is "$work/o.f" 'YC O'
[ "$(cat "$work/other.fpr")" = "$(printf '[Sources]\nFILE1=o.f')" ] || fail "other.fpr was edited as text"
e2e_end_velmo
echo "PASS"
