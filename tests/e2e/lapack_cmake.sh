#!/bin/sh
# Real code nobody here wrote, with its own build: Debian's LAPACK 3.11 source package, downloaded now, opened
# in the real Velmo as a folder (by its CMakeLists.txt) and built with Ctrl+F9 through CMake and Ninja: the
# reference BLAS library and its double-precision level-1 test program, the target the folder's settings name
# (with the cache entries that leave out the other precisions). A syntax error put into a BLAS routine is a
# message in the Messages tree, and Return on it shows the routine at that line; mended, the build makes the
# test program, which passes its tests.
# $1: the build's bin folder. Needs an X display, gfortran, cmake and ninja (skipped without them, and when the
# package cannot be downloaded).
set -eu
bin=$(cd "$1" && pwd)
for tool in gfortran cmake ninja; do
    command -v $tool >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done
. "$(dirname "$0")/../support/e2e-session.sh"
. "$(dirname "$0")/../support/folder-e2e.sh"
. "$(dirname "$0")/../support/lapack-source.sh"
e2e_begin lapack-cmake '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Build]\nClose progress when done=1\n'
lapack_download
tar xf "$tarball" -C "$work" || fail "cannot unpack $tarball"
lapack=$work/$lapack_top
[ -f "$lapack/CMakeLists.txt" ] || fail "the package has no CMakeLists.txt"
# The folder's settings as Folder Options writes them: the test program as the target, one precision.
printf 'kind=cmake\nbuildfolder=build-velmo\nbuildtype=Release\ntarget=xblat1d\nexecutable=\n%s' \
    'cache=BUILD_TESTING=ON
cache=BUILD_SINGLE=OFF
cache=BUILD_COMPLEX=OFF
cache=BUILD_COMPLEX16=OFF
' > "$lapack/velmo-folder.vfp"
daxpy=$lapack/BLAS/SRC/daxpy.f
cp "$daxpy" "$work/daxpy.f"
grep -q '^      IF (N.LE.0) RETURN$' "$daxpy" || fail "daxpy.f is not as expected"
sed -i 's/^      IF (N.LE.0) RETURN$/      IF (N.LE.0 RETURN/' "$daxpy"
folder_tool_wrappers cmake

e2e_window_manager
e2e_start_velmo "$lapack"
folder_build_failed ctrl+F9 "$lapack"
folder_message_shows '      IF (N.LE.0 RETURN'

# Mended on disk (the page shows the file as it was read: closed unchanged first), then built again.
e2e_key "$win" ctrl+F4
cp "$work/daxpy.f" "$daxpy"
program=$lapack/build-velmo/bin/xblat1d
before=$(folder_tool_ends)
e2e_key "$win" ctrl+F9
built() { [ "$(folder_tool_ends)" -gt "$before" ] && [ -x "$program" ]; }
wait_for 600 "the mended build made no $program" built
out=$(cd "$work" && "$program")
echo "$out" | grep -q 'PASS' || fail "xblat1d printed: $out"
! echo "$out" | grep -q 'FAIL' || fail "xblat1d failed: $out"
e2e_end_velmo
echo "PASS"
