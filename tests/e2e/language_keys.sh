#!/bin/sh
# Real keys reach the language server's features: Ctrl+Space on the start of a name in a fixed-form page
# lists what completes it and Return takes the first, Alt+F12 on a call goes to the subroutine's definition
# in the module's file. What happened shows in the files Ctrl+S writes and in the window's title.
# $1: the build's bin folder. Needs an X display (skipped without one) and fortls.
set -eu
bin=$1
. "$(dirname "$0")/../support/e2e-session.sh"
command -v fortls >/dev/null 2>&1 || fail "the test needs fortls (scripts/install-deps --tests)"
e2e_begin language-keys '[General]\nShow splash screen=0\nNew window maximized=1\nReopen files at start=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
cat > "$work/geometry.f90" <<'F'
module geometry
  implicit none
contains
  subroutine scale_area(radius, area)
    real, intent(in) :: radius
    real, intent(out) :: area
    area = 3.14159 * radius**2
  end subroutine scale_area
end module geometry
F
cat > "$work/shapes.f" <<'F'
      PROGRAM SHAPES
      USE GEOMETRY
      REAL R, A
      R = 2.0
      CALL SCALE_AREA(R, A)
      PRINT *, A
      END
F
e2e_start_velmo "$work/shapes.f"
windows() { e2e_search '' | wc -l; }
before=$(windows)

# Line 6, "      PRINT *, A", becomes "      CALL SCA" and a new line; the server starts in its own time, and
# until it answers Ctrl+Space does nothing.
e2e_key "$win" ctrl+Home Down Down Down Down Down Return Up
xdotool type --delay 20 "      CALL SCA"
listed() { [ "$(windows)" -gt "$before" ]; }
i=0
until listed; do
    i=$((i + 1)); [ $i -gt 120 ] && fail "Ctrl+Space listed no completions"
    e2e_key "$win" ctrl+space
    j=0; while [ $j -lt 10 ] && ! listed; do sleep 0.1; j=$((j + 1)); done
done
e2e_key "$win" Return ctrl+s
wait_for 30 "the completion was not saved" grep -q '^      CALL scale_area$' "$work/shapes.f"

# Alt+F12 inside SCALE_AREA of line 5 goes to the subroutine in geometry.f90, the caret at its name.
e2e_key "$win" ctrl+Home Down Down Down Down End Left Left Left Left Left Left Left Left
# The caret moves when the server's answer comes, which no window title shows: a mark typed after the key
# tells where the caret was. A mark that the answer came too late for is taken back and the key pressed again.
landed() { grep -q Q "$work/geometry.f90" || grep -q Q "$work/shapes.f"; }
attempt=0
while :; do
    attempt=$((attempt + 1)); [ $attempt -gt 10 ] && fail "Alt+F12 did not go to the definition"
    e2e_key "$win" alt+F12
    xdotool type --delay 20 "Q"
    e2e_key "$win" ctrl+s
    wait_for 30 "the mark was not saved" landed
    grep -q Q "$work/geometry.f90" && break
    e2e_key "$win" BackSpace ctrl+s
    wait_for 30 "the mark was not taken back" sh -c "! grep -q Q '$work/shapes.f'"
done
grep -q '^  subroutine Qscale_area(radius, area)$' "$work/geometry.f90" || fail "the caret was not at the definition's name"
kill -0 "$velmo" || fail "Velmo ended"
e2e_end_velmo
echo "PASS"
