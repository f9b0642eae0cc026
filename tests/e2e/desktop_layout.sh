#!/bin/sh
# Desktops with a real window manager: the Messages panel, floating, is moved with the mouse; typing
# "Coding" into the desktop box and Enter saves the layout as Coding.dsk beside the INI file; Alt+F4 closes
# Velmo, which keeps "Coding" as its desktop; the next start puts the panel where it was moved to.
# $1: the build's bin folder. Needs an X display (skipped without one) and openbox.
set -eu
bin=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
command -v openbox >/dev/null || { echo "FAIL: openbox is missing (scripts/install-deps --tests)" >&2; exit 1; }
work=${TMPDIR:-/tmp}/desktop-layout.$$
mkdir -p "$work/app"
cp "$bin/velmo" "$work/app/velmo"
# The Messages panel and the Desktop toolbar float at known places, so that the mouse can find them.
cat > "$work/app/velmo.ini" <<'INI'
[General]
Show splash screen=0
Start with new source file=0
[Messages]
Associate files=0
Install file missing=0
[Desktop]
Main window=0,0,20,20,700,500
Messages window=1,,BottomMiddleDock,0,0,60,600,320,160
Desktop toolbar=1,,TopOuterDock,0,0,800,60,240,40
INI
velmo=; wm=
trap '[ -n "$velmo" ] && kill -KILL "$velmo" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

# Waits for a visible window of Velmo whose name matches; prints its id.
window() {
    i=0; w=
    while [ -z "$w" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no window named $1"
        sleep 0.1
        w=$(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null | head -n 1 || true)
    done
    echo "$w"
}
position() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'; }

"$work/app/velmo" &
velmo=$!
window '^Velmo 3\.0$' >/dev/null
panel=$(window '^Messages$')
sleep 0.5
set -- $(position "$panel")
px=$1; py=$2
# Drag the panel by its title bar to 300 pixels further right.
xdotool mousemove --sync $((px + 60)) $((py + 8))
xdotool mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove --sync $((px + 60 + step * 50)) $((py + 8)); sleep 0.05; done
xdotool mouseup 1
sleep 0.5
set -- $(position "$panel")
mx=$1; my=$2
[ "$mx" -ge $((px + 250)) ] || fail "the panel did not move (from $px,$py to $mx,$my)"

toolbar=$(window '^Desktop$')
set -- $(position "$toolbar")
xdotool mousemove --sync $(($1 + 120)) $(($2 + 15))
xdotool click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 Coding
xdotool key Return
i=0
while [ ! -s "$work/app/Coding.dsk" ]; do
    i=$((i + 1)); [ $i -gt 50 ] && fail "no Coding.dsk"
    sleep 0.1
done
grep -q '^\[Desktop\]' "$work/app/Coding.dsk" || fail "Coding.dsk has no Desktop section"
[ "$(grep -c '=' "$work/app/Coding.dsk")" -eq 13 ] || fail "Coding.dsk lacks keys: $(cat "$work/app/Coding.dsk")"
grep -q '^Messages window=1,,' "$work/app/Coding.dsk" || fail "the floating panel was not saved: $(cat "$work/app/Coding.dsk")"

main=$(window '^Velmo 3\.0$')
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key alt+F4
i=0
while kill -0 "$velmo" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "Alt+F4 did not close Velmo"
    sleep 0.1
done
rc=0; wait "$velmo" || rc=$?
velmo=
[ "$rc" -eq 0 ] || fail "Velmo ended with $rc after Alt+F4"
grep -q '^Desktop=Coding' "$work/app/velmo.ini" || fail "velmo.ini does not name the desktop Coding"

"$work/app/velmo" &
velmo=$!
window '^Velmo 3\.0$' >/dev/null
panel=$(window '^Messages$')
sleep 0.5
set -- $(position "$panel")
dx=$(( $1 - mx )); dy=$(( $2 - my ))
[ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] || fail "the panel is at $1,$2, not where it was moved ($mx,$my)"
kill -TERM "$velmo"
rc=0; wait "$velmo" || rc=$?
velmo=
[ "$rc" -eq 0 ] || fail "Velmo ended with $rc after SIGTERM"
echo "PASS"
