#!/bin/sh
# The real Velmo on a display, keys and mouse: File > Print Preview, chosen by its access keys, previews the page; a left
# click on the page zooms in and Escape closes the preview, which keeps the zoom (item 27); File > Export >
# to HTML proposes the source's name, completes a typed name with ".html" and writes a complete document;
# the borderless About window moves when dragged and closes with Enter.
# $1: the build's bin folder. Needs an X display (skipped without one).
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
work=${TMPDIR:-/tmp}/print-export.$$
mkdir -p "$work/app" "$work/src dir"
cp "$bin/velmo" "$work/app/velmo"
printf '[General]\nShow splash screen=0\nZoom=100\n[Messages]\nAssociate files=0\nInstall file missing=0\n' \
    > "$work/app/velmo.ini"
src="$work/src dir/main.f"
printf '      PROGRAM MAIN\n      PRINT *, "a<b & c"\n      END\n' > "$src"
velmo=
trap '[ -n "$velmo" ] && kill -KILL "$velmo" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The first visible window of this Velmo whose title matches.
window() {
    i=0; w=
    while [ -z "$w" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && return 1
        sleep 0.1
        w=$(xdotool search --all --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null | head -n 1 || true)
    done
    echo "$w"
}
gone() {
    i=0
    while xdotool search --all --onlyvisible --pid "$velmo" --name "$1" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -gt 100 ] && return 1
        sleep 0.1
    done
}

"$work/app/velmo" "$src" &
velmo=$!
main=$(window '^Velmo 3\.0') || fail "no Velmo window"
sleep 0.5
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 200 alt+f Up Up Return || fail "could not open the File menu"
preview=$(window '^Print Preview$') || fail "no print preview"
xdotool windowfocus --sync "$preview" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$preview")"
xdotool mousemove --window "$preview" $((WIDTH / 2)) $((HEIGHT / 2)) click 1 || fail "could not click the page"
sleep 0.3
xdotool key Escape
gone '^Print Preview$' || fail "Escape left the preview open"

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 150 alt+f e h || fail "could not choose Export to HTML"
dialog=$(window '^Save') || fail "no save dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 report
xdotool key Return
i=0
while [ ! -s "$work/src dir/report.html" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "report.html was not written: $(ls "$work/src dir")"
    sleep 0.1
done
grep -q '<title>report.html</title>' "$work/src dir/report.html" || fail "the document's title"
grep -q '<span class="key">PROGRAM</span>' "$work/src dir/report.html" || fail "the keyword's style"
grep -q '&quot;a&lt;b &amp; c&quot;' "$work/src dir/report.html" || fail "the string is not escaped"

# Help > About: dragging the borderless window by its picture moves it; Enter closes it.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --delay 200 alt+h Up Return || fail "could not choose About"
about=$(window '^About Velmo$') || fail "no About window"
eval "$(xdotool getwindowgeometry --shell "$about")"
x0=$X; y0=$Y
xdotool mousemove --window "$about" 60 40 mousedown 1 mousemove_relative --sync 20 10 mousemove_relative --sync 20 20 \
    mouseup 1 || fail "could not drag"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$X" -eq $((x0 + 40)) ] && [ "$Y" -eq $((y0 + 30)) ] || fail "the drag moved About from $x0,$y0 to $X,$Y"
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key Return
gone '^About Velmo$' || fail "Enter left About open"

kill -TERM "$velmo"
rc=0; wait "$velmo" || rc=$?
velmo=
[ "$rc" -eq 0 ] || fail "Velmo ended with $rc"
grep -q '^Zoom=150' "$work/app/velmo.ini" || fail "the zoom was not kept: $(grep Zoom "$work/app/velmo.ini")"
echo "PASS"
