#!/bin/sh
# Real key presses on the real Velmo: Ctrl+R's dialog tabs from "Text to find" to "Replace with", so that
# Replace All puts the typed replacement in; Shift+Ctrl+1 sets bookmark 1 and Ctrl+1 goes back to it; Ctrl+S
# saves; Alt+F opens the File menu and its X ends Velmo (no letter is typed into the page).
# $1: the build's bin folder. Needs an X display (skipped without one); starts openbox when it can.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
work=${TMPDIR:-/tmp}/command-keys.$$
mkdir -p "$work/app"
cp "$bin/velmo" "$work/app/velmo"
printf '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Replace]\nPrompt on replace=0\n' > "$work/app/velmo.ini"
printf '      X = 1\n      Z = 2\n      END\n' > "$work/prog.f"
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

window() {  # $1: title pattern; waits for a visible window of this Velmo
    i=0; w=
    while [ -z "$w" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no window '$1'"
        sleep 0.1
        w=$(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null | head -n 1 || true)
    done
    echo "$w"
}

"$work/app/velmo" "$work/prog.f" &
velmo=$!
win=$(window '^Velmo 3\.0')
sleep 0.5
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.3

xdotool key ctrl+r
dialog=$(window '^Replace Text')
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 'X'
xdotool key Tab
xdotool key ctrl+a
xdotool type --delay 30 'Y'
xdotool key alt+a
sleep 0.8
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key ctrl+Home Down
xdotool key shift+ctrl+1
xdotool key ctrl+Home
xdotool key ctrl+1
xdotool type --delay 30 'C'
xdotool key ctrl+s
printf '      Y = 1\nC      Z = 2\n      END\n' > "$work/expected.f"
i=0
while ! cmp -s "$work/prog.f" "$work/expected.f"; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "saved text differs: $(cat "$work/prog.f")"
    sleep 0.1
done

xdotool key alt+f
sleep 0.5
xdotool key x
i=0
while kill -0 "$velmo" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "Alt+F, X did not end Velmo"
    sleep 0.1
done
rc=0; wait "$velmo" || rc=$?
velmo=
[ "$rc" -eq 0 ] || fail "Velmo ended with $rc"
cmp -s "$work/prog.f" "$work/expected.f" || fail "a letter reached the page: $(cat "$work/prog.f")"
echo "PASS"
