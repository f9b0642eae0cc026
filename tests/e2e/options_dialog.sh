#!/bin/sh
# The real Velmo on a display: Alt+O, E (Options > Environment Options) opens the options dialog on its
# General page; a real click unticks "New window maximized", Space ticks "Start with new source file" off,
# Enter is OK, and both settings reach the settings file when Velmo ends.
# $1: the build's bin folder. Needs an X display (skipped without one); starts openbox when it can.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
work=${TMPDIR:-/tmp}/options-dialog.$$
mkdir -p "$work/app"
cp "$bin/velmo" "$work/app/velmo"
printf '[General]\nShow splash screen=0\nNew window maximized=1\nStart with new source file=1\n[Messages]\nAssociate files=0\nInstall file missing=0\n' > "$work/app/velmo.ini"
printf '      END\n' > "$work/prog.f"
velmo=
wm=
trap '[ -n "$velmo" ] && kill -KILL "$velmo" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Keyboard focus follows what a window manager gives; without one, focus is set by hand below.
if command -v openbox >/dev/null 2>&1; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 0.5
fi

find_window() {  # $1: title pattern; a visible window of this Velmo other than its main window, or nothing
    # (a search for the dialog's title can also list the main window, which holds the Options menu)
    for w in $(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null || true); do
        if [ "$w" != "${win:-}" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "Velmo 3.0" ]; then
            echo "$w"
            return 0
        fi
    done
    return 0
}
window() {  # waits for it
    i=0; w=
    while [ -z "$w" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no window '$1'"
        sleep 0.1
        w=$(find_window "$1")
    done
    echo "$w"
}
activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

"$work/app/velmo" "$work/prog.f" &
velmo=$!
i=0
win=
while [ -z "$win" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "no Velmo window"
    sleep 0.1
    win=$(xdotool search --onlyvisible --pid "$velmo" --name '^Velmo 3\.0' 2>/dev/null | head -n 1 || true)
done
sleep 0.5
activate "$win"
xdotool key alt+o
sleep 0.5
xdotool key e
dialog=$(window '^Options$')
activate "$dialog"
# The first box of the General page sits at the top left of the page.
xdotool mousemove --window "$dialog" 28 53 click 1
sleep 0.2
xdotool key Tab space Return
i=0
while [ -n "$(find_window '^Options$')" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "Enter did not close the dialog"
    sleep 0.1
done
kill -TERM "$velmo"
rc=0; wait "$velmo" || rc=$?
velmo=
[ "$rc" -eq 0 ] || fail "Velmo ended with $rc after SIGTERM"
grep -q '^New window maximized=0' "$work/app/velmo.ini" || fail "the click was not stored: $(grep -i maximized "$work/app/velmo.ini")"
grep -q '^Start with new source file=0' "$work/app/velmo.ini" || fail "Space was not stored: $(grep -i 'new source' "$work/app/velmo.ini")"
echo "PASS"
