#!/bin/sh
# Runs a core test program twice as a developer would by hand: no TMPDIR, TMP, TEMP or XDG folders, and a
# HOME that must stay empty. Each run must pass on its own, whatever the one before it left.
set -eu
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/velmo-by-hand.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/home"
for run in 1 2; do
  if ! env -u TMPDIR -u TMP -u TEMP -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
       -u XDG_RUNTIME_DIR HOME="$work/home" "$program" >"$work/output" 2>&1; then
    cat "$work/output"
    echo "run $run of $program failed"
    exit 1
  fi
done
if [ -n "$(ls -A "$work/home")" ]; then
  echo "the runs wrote into HOME:"
  ls -lA "$work/home"
  exit 1
fi
