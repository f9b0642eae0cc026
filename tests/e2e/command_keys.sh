#!/bin/sh
# Real key presses on the real Velmo: Ctrl+R's dialog tabs from "Text to find" to "Replace with", so that
# Replace All puts the typed replacement in; Shift+Ctrl+1 sets bookmark 1 and Ctrl+1 goes back to it; Ctrl+S
# saves; Alt+F opens the File menu and its X ends Velmo (no letter is typed into the page).
# $1: the build's bin folder. Needs an X display (skipped without one); starts openbox when it can.
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin command-keys '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Replace]\nPrompt on replace=0\n'
printf '      X = 1\n      Z = 2\n      END\n' > "$work/prog.f"
# Keyboard focus follows what a window manager gives; without one, focus is set by hand below.
e2e_window_manager

e2e_start_velmo "$work/prog.f"

xdotool key ctrl+r
dialog=$(e2e_dialog '^Replace Text')
e2e_activate "$dialog"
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
    i=$((i + 1)); [ $i -gt 300 ] && fail "saved text differs: $(cat "$work/prog.f")"
    sleep 0.1
done

xdotool key alt+f
sleep 0.5
xdotool key x
e2e_await_end 30 "Alt+F, X"
cmp -s "$work/prog.f" "$work/expected.f" || fail "a letter reached the page: $(cat "$work/prog.f")"
echo "PASS"
