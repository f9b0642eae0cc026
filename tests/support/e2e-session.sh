# Sourced by end-to-end scripts: a private copy of Velmo with its own settings file, an optional window
# manager, and the waits for Velmo's windows. Whatever happens, no Velmo or window manager outlives the test.
# e2e_begin NAME INI: $work (fresh), $work/app/velmo copied from $bin, $work/app/velmo.ini holding INI.
# e2e_window_manager: starts openbox when it is installed (keyboard focus then follows activation).
# e2e_start_velmo ARGS...: starts Velmo ($velmo) and waits for its main window ($win).
# e2e_dialog PATTERN: waits for a visible window of this Velmo, other than the main window, named PATTERN.
# e2e_activate WINDOW: gives it the keyboard focus.

velmo=
wm=
win=
fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_begin() {
    [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
    work=${TMPDIR:-/tmp}/$1.$$
    mkdir -p "$work/app"
    cp "$bin/velmo" "$work/app/velmo"
    printf '%b' "$2" > "$work/app/velmo.ini"
    trap '[ -n "$velmo" ] && kill -KILL "$velmo" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
}

e2e_window_manager() {
    if command -v openbox >/dev/null 2>&1; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
    fi
}

e2e_start_velmo() {
    "$work/app/velmo" "$@" &
    velmo=$!
    i=0
    while [ -z "$win" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no Velmo window"
        sleep 0.1
        win=$(xdotool search --onlyvisible --pid "$velmo" --name '^Velmo 3\.0' 2>/dev/null | head -n 1 || true)
    done
    sleep 0.5
    e2e_activate "$win"
}

# A visible window of this Velmo named PATTERN other than the main window (a search for a dialog's title
# can also list the main window), or nothing.
e2e_find_dialog() {
    for w in $(xdotool search --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null || true); do
        if [ "$w" != "$win" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "Velmo 3.0" ]; then
            echo "$w"
            return 0
        fi
    done
    return 0
}

e2e_dialog() {
    i=0; w=
    while [ -z "$w" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "no window '$1'"
        sleep 0.1
        w=$(e2e_find_dialog "$1")
    done
    echo "$w"
}

e2e_activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

# Ends Velmo as a session logout does and checks that it ended well.
e2e_end_velmo() {
    kill -TERM "$velmo"
    rc=0; wait "$velmo" || rc=$?
    velmo=
    [ "$rc" -eq 0 ] || fail "Velmo ended with $rc after SIGTERM"
}
