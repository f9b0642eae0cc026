#!/bin/sh
# An end-to-end run that fails on purpose while Velmo's program runs in a terminal window, for
# tests/e2e/clean_up_after_failure.sh. Writes the pids of Velmo and of the program into the folder $2.
# $1: the build's bin folder.
set -eu
bin=$1 out=$2
. "$(dirname "$0")/e2e-session.sh"
e2e_begin failing-run '[General]\nShow splash screen=0\n[Messages]\nAssociate files=0\nInstall file missing=0\n'
mkdir -p "$work/src"
cat > "$work/src/hold.f" <<'F'
      PROGRAM HOLD
      OPEN(1, FILE='../hold.pid')
      WRITE(1,'(I0)') GETPID()
      CLOSE(1)
   10 CALL SLEEP(1)
      GOTO 10
      END
F
e2e_window_manager
e2e_start_velmo "$work/src/hold.f"
echo "$velmo" > "$out/velmo.pid"
e2e_key "$win" F9
wait_for 60 "the program did not start in its terminal window" test -s "$work/hold.pid"
cp "$work/hold.pid" "$out/program.pid"
fail "on purpose, while the program runs"
