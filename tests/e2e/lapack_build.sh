#!/bin/sh
# Real code nobody here wrote, built from the window: routines of Debian's LAPACK 3.11 source package,
# downloaded now, whose free-form sources use the module la_constants (one of them through a preprocessed
# module), with the fixed-form routines they call and a fixed-form main program, as one project opened in
# the real Velmo and compiled with Ctrl+F9. The program runs and prints what LAPACK computes; the module
# files are in the project's build folder, none beside the sources.
# $1: the build's bin folder. Needs an X display and gfortran; skipped when the package cannot be downloaded.
set -eu
bin=$1
command -v gfortran >/dev/null || { echo "SKIP: no gfortran"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
. "$(dirname "$0")/../support/lapack-source.sh"
e2e_begin lapack-build '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Build]\nClose progress when done=0\n'

lapack_download

src="SRC/la_constants.f90 SRC/la_xisnan.F90 SRC/dlassq.f90 SRC/dlartg.f90 BLAS/SRC/dnrm2.f90 BLAS/SRC/drotg.f90
     SRC/dlange.f BLAS/SRC/lsame.f SRC/disnan.f SRC/dlaisnan.f"
top=$lapack_top
members=""
for f in $src; do members="$members $top/$f"; done
# shellcheck disable=SC2086
tar xf "$tarball" -C "$work" $members || fail "cannot unpack $tarball"
lapack=$work/$top
for f in $src; do [ -f "$lapack/$f" ] || fail "the package has no $f"; done
grep -qi '^ *use la_constants' "$lapack/SRC/dlassq.f90" || fail "dlassq.f90 does not use la_constants"

mkdir -p "$work/proj"
cat > "$work/proj/main.f" <<'EOF'
      PROGRAM LAPK
      DOUBLE PRECISION X(2), A(2,2), WORK(2), C, S, R
      DOUBLE PRECISION DNRM2, DLANGE
      EXTERNAL DNRM2, DLANGE, DLARTG
      X(1) = 3D0
      X(2) = 4D0
      A(1,1) = 3D0
      A(2,1) = 0D0
      A(1,2) = 0D0
      A(2,2) = 4D0
      CALL DLARTG(3D0, 4D0, C, S, R)
      WRITE (*, '(4F8.3)') DNRM2(2, X, 1),
     &    DLANGE('F', 2, 2, A, 2, WORK), C, R
      END
EOF
# Project order is not module order: the users of the modules come first.
{
    printf '[Sources]\nFILE1=%s\n' "$work/proj/main.f"
    n=2
    for f in SRC/dlassq.f90 SRC/dlartg.f90 SRC/la_xisnan.F90 SRC/la_constants.f90 BLAS/SRC/dnrm2.f90 \
             BLAS/SRC/drotg.f90 SRC/dlange.f BLAS/SRC/lsame.f SRC/disnan.f SRC/dlaisnan.f; do
        printf 'FILE%d=%s\n' "$n" "$lapack/$f"
        n=$((n + 1))
    done
} > "$work/proj/lapack.fpr"

window() {
    for w in $(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return; }
    done
}
has_window() { [ -n "$(window "$1")" ]; }

e2e_window_manager
e2e_start_velmo "$work/proj/lapack.fpr"
# On a loaded machine the project may still be loading or the command not yet enabled, and the key is
# ignored: press it again until the progress dialog comes.
tries=0
until has_window 'Process'; do
    tries=$((tries + 1)); [ $tries -gt 5 ] && fail "no progress dialog after Ctrl+F9"
    e2e_key "$win" ctrl+F9
    i=0; while [ $i -lt 50 ] && ! has_window 'Process'; do sleep 0.1; i=$((i + 1)); done
done
wait_for 300 "Compile made no program" test -x "$work/proj/lapack"
out=$("$work/proj/lapack" | tr -s ' ' | sed 's/^ //')
[ "$out" = "5.000 5.000 0.600 5.000" ] || fail "the program printed '$out'"
for m in la_constants.mod la_xisnan.mod; do
    [ -f "$work/proj/lapack.build/$m" ] || fail "no $m in the project's build folder: $(ls "$work/proj")"
done
[ -z "$(find "$lapack" "$work/proj" -maxdepth 2 -name '*.mod' -not -path '*/lapack.build/*')" ] ||
    fail "module files beside the sources: $(find "$lapack" "$work/proj" -name '*.mod')"

e2e_end_velmo
echo "PASS"
