#!/bin/sh
# The real Velmo on a display, keys and mouse: File > Print Preview, chosen by its access keys, previews the page; a left
# click on the page zooms in and Escape closes the preview, which keeps the zoom; File > Export >
# to HTML proposes the source's name, completes a typed name with ".html" and writes a complete document;
# the borderless About window moves when dragged and closes with Enter.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin print-export '[General]\nShow splash screen=0\nZoom=100\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
mkdir -p "$work/src dir"
src="$work/src dir/main.f"
printf '      PROGRAM MAIN\n      PRINT *, "a<b & c"\n      END\n' > "$src"

e2e_start_velmo "$src"
xdotool key --delay 200 alt+f Up Up Return || fail "could not open the File menu"
preview=$(e2e_dialog '^Print Preview$')
xdotool windowfocus --sync "$preview" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$preview")"
xdotool mousemove --window "$preview" $((WIDTH / 2)) $((HEIGHT / 2)) click 1 || fail "could not click the page"
sleep 0.3
xdotool key Escape
wait_for 30 "Escape left the preview open" e2e_no_dialog '^Print Preview$'

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --delay 150 alt+f e h || fail "could not choose Export to HTML"
dialog=$(e2e_dialog '^Save')
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 report
xdotool key Return
wait_for 30 "report.html was not written" test -s "$work/src dir/report.html"
grep -q '<title>report.html</title>' "$work/src dir/report.html" || fail "the document's title"
grep -q '<span class="key">PROGRAM</span>' "$work/src dir/report.html" || fail "the keyword's style"
grep -q '&quot;a&lt;b &amp; c&quot;' "$work/src dir/report.html" || fail "the string is not escaped"

# Help > About: dragging the borderless window by its picture moves it; Enter closes it.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --delay 200 alt+h Up Return || fail "could not choose About"
about=$(e2e_dialog '^About Velmo$')
eval "$(xdotool getwindowgeometry --shell "$about")"
x0=$X; y0=$Y
xdotool mousemove --window "$about" 60 40 mousedown 1 mousemove_relative --sync 20 10 mousemove_relative --sync 20 20 \
    mouseup 1 || fail "could not drag"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$X" -eq $((x0 + 40)) ] && [ "$Y" -eq $((y0 + 30)) ] || fail "the drag moved About from $x0,$y0 to $X,$Y"
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Return
wait_for 30 "Enter left About open" e2e_no_dialog '^About Velmo$'

e2e_end_velmo
grep -q '^Zoom=150' "$work/app/velmo.ini" || fail "the zoom was not kept: $(grep Zoom "$work/app/velmo.ini")"
echo "PASS"
