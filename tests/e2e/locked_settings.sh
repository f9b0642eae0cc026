#!/bin/sh
# A velmo.ini that its user may not write (mode 0444) or not even read (mode 000), run as a user other than
# root (whom mode bits do not stop): Velmo says so with a box at start, reads what it can (the file itself,
# or what an earlier session saved in the per-user file), saves the settings to the per-user file and
# leaves velmo.ini exactly as it was.
# $1: the build's bin folder. Needs an X display and setpriv (skipped without them).
set -eu
bin=$1
command -v setpriv >/dev/null || { echo "SKIP: no setpriv"; exit 0; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to act as another user"; exit 0; }
. "$(dirname "$0")/../support/e2e-session.sh"
e2e_begin locked-settings '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n[Desktop]\nTheme name=Stripes\n'
user=65534
# The test's own temporary folders are private to root: let the user pass through them to its files.
for d in "$TMPDIR" "$(dirname "$TMPDIR")"; do
    case $(basename "$d") in tmp|velmo-test.*) chmod o+x "$d" ;; esac
done
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
chown -R "$user" "$work/app" "$work/home" "$work/config" "$work/runtime"
chmod o+x "$work"
as_user() {
    setpriv --reuid="$user" --regid="$user" --clear-groups \
        env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$@"
}
as_user test -x "$work/app/velmo" || { echo "SKIP: the test folder is out of the user's reach"; exit 0; }
ini=$work/app/velmo.ini
saved=$work/config/velmo/velmo.ini
original=$(cat "$ini")
e2e_window_manager

warning() { [ -n "$(e2e_search '^Warning$')" ]; }
main_window() { [ -n "$(e2e_search '^Velmo 3\.0')" ]; }
run_once() {  # mode
    chmod "$1" "$ini"
    # Not through the function: $! must be Velmo itself (setpriv and env exec it).
    setpriv --reuid="$user" --regid="$user" --clear-groups \
        env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$work/app/velmo" >>"$work/velmo.log" 2>&1 &
    velmo=$!
    wait_for 60 "mode $1: no box says that velmo.ini cannot be used" warning
    e2e_activate "$(e2e_search '^Warning$' | head -n 1)"
    xdotool key Return
    wait_for 30 "mode $1: the box stayed" e2e_no_dialog '^Warning$'
    wait_for 60 "mode $1: no main window after the box" main_window
    e2e_end_velmo
    [ "$(stat -c %a "$ini")" -eq "$1" ] || fail "mode $1: velmo.ini lost its mode"
    [ "$(cat "$ini")" = "$original" ] || fail "mode $1: velmo.ini was changed"
    [ -f "$saved" ] || fail "mode $1: the settings were not saved to $saved"
    grep -q '^Theme name=Stripes' "$saved" || fail "mode $1: the settings saved are not the user's"
}
# Readable: its settings are read and go to the per-user file.
run_once 0444
# Unreadable: the settings the earlier session saved are read, and saved there again.
run_once 000
echo "PASS"
