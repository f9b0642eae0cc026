# Sourced by end-to-end scripts: a private copy of Velmo with its own settings file, an optional window
# manager, and the waits for Velmo's windows. Whatever happens, nothing the test started outlives it: every
# process it starts carries a mark in its environment (VELMO_E2E_MARK), and when the script ends, however it
# ends, each process with the mark is killed; terminal windows, Tarvik and programs that Velmo started in
# sessions of their own included, so that none keeps the test's output (ctest's pipe) open.
# Every limit of a wait is multiplied by VELMO_TEST_TIME_SCALE (a whole number, 1 when unset), which the
# sanitized suites set: their builds draw windows and start programs several times slower.
# e2e_guard: the mark and the clean-up alone, for scripts that need no display (e2e_begin calls it).
# e2e_begin NAME INI: $work (fresh), $work/app/velmo copied from $bin, $work/app/velmo.ini holding INI.
# e2e_at_exit COMMAND: runs COMMAND too when the test ends, before $work goes ($e2e_rc: the exit code).
# e2e_window_manager [SECONDS]: starts openbox when it is installed (keyboard focus then follows activation)
#   and gives it SECONDS (0.5) to take the screen.
# e2e_start_velmo ARGS...: starts Velmo ($velmo) and waits for its main window ($win);
#   e2e_spawn_velmo ARGS...: only the start; e2e_await_main_window: only the wait.
#   Velmo's output goes to $work/velmo.log, shown when the test fails.
# e2e_dialog PATTERN: waits for a visible window of this Velmo, other than the main window, named PATTERN.
# e2e_no_dialog PATTERN: holds when no such window is visible (a test for wait_for).
# e2e_activate WINDOW: gives it the keyboard focus.
# e2e_key WINDOW KEY...: presses the keys in WINDOW (given the focus first when it has not got it).
# e2e_menu_open [N]: holds while N (1) of this Velmo's menus are open.
# e2e_menu KEY KEY2: opens the menu of the menu bar with Alt+KEY in the main window, waits for it, presses KEY2.
# e2e_end_velmo: ends Velmo with SIGTERM; e2e_await_end SECONDS HOW: waits for Velmo to end by itself
#   after HOW (a key that closes it). Both fail unless it ends with exit code 0.
# wait_for SECONDS DESCRIPTION TEST...: fails with DESCRIPTION unless TEST holds within SECONDS (scaled).
# holds_within SECONDS TEST...: the same without failing: false unless TEST holds within SECONDS (scaled).
# e2e_seconds SECONDS: SECONDS scaled, for a script's own waits.

velmo=
wm=
win=
work=
e2e_exit_commands=
e2e_scale=${VELMO_TEST_TIME_SCALE:-1}
case $e2e_scale in '' | *[!0-9]* | 0) e2e_scale=1 ;; esac
e2e_seconds() { echo $(( $1 * e2e_scale )); }
fail() { echo "FAIL: $*" >&2; exit 1; }
holds_within() {
    limit=$(( $1 * 10 * e2e_scale )); shift; i=0
    until "$@"; do
        i=$((i + 1)); [ $i -gt $limit ] && return 1
        sleep 0.1
    done
}
wait_for() {
    seconds=$1 what=$2; shift 2
    holds_within "$seconds" "$@" || fail "$what"
}

# The processes that carry this script's mark, but for the script itself, in $e2e_alive. The search's own
# subshell, grep and sed carry the mark too; they have ended once the search returns, so only the pids still
# there count, checked in this shell (else every look finds the last look's searchers and the clean-up
# waits out its limit).
e2e_marked() {
    e2e_alive=
    for pid in $(grep -lzx "VELMO_E2E_MARK=$VELMO_E2E_MARK" /proc/[0-9]*/environ 2>/dev/null |
                 sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p' | grep -vx "$$"); do
        [ ! -d "/proc/$pid" ] || e2e_alive="$e2e_alive $pid"
    done
}

# Kills every marked process until none is left (a dying Velmo may still start one), then waits until the
# killed are gone from the process table: a killed process stays there (and answers kill -0) until its
# parent, this script or init, has reaped it, and its environment can no longer be read meanwhile.
e2e_kill_marked() {
    i=0 killed=
    while e2e_marked && [ -n "$e2e_alive" ]; do
        # shellcheck disable=SC2086
        kill -KILL $e2e_alive 2>/dev/null || true
        killed="$killed$e2e_alive"
        i=$((i + 1))
        if [ $i -gt 100 ]; then
            echo "clean-up: still running after 10 s:$e2e_alive" >&2
            return 0
        fi
        sleep 0.1
    done
    for pid in $killed; do
        wait "$pid" 2>/dev/null || true
    done
    i=0
    for pid in $killed; do
        while [ -d "/proc/$pid" ] && [ $i -le 100 ]; do
            i=$((i + 1))
            sleep 0.1
        done
    done
}

e2e_clean_up() {
    rc=$?
    e2e_rc=$rc
    trap - EXIT HUP INT TERM
    eval "$e2e_exit_commands" || true
    e2e_kill_marked
    [ -z "${DISPLAY:-}" ] || e2e_release_keys
    if [ "$rc" -ne 0 ] && [ -n "$work" ] && [ -s "$work/velmo.log" ]; then
        echo "---- the last lines Velmo wrote:" >&2
        tail -n 40 "$work/velmo.log" >&2
    fi
    [ -z "$work" ] || rm -rf "$work"
    exit "$rc"
}

e2e_guard() {
    VELMO_E2E_MARK=$$.$(od -An -N8 -tx8 /dev/urandom | tr -d ' ')
    export VELMO_E2E_MARK
    trap e2e_clean_up EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# The keys the tests press, released in the X server: a test stopped between a press and its release
# would leave the key held, and every later key on the display would come with it (or it would repeat).
e2e_release_keys() {
    xdotool keyup Control_L Control_R Shift_L Shift_R Alt_L Alt_R Super_L F9 F12 Escape Return space 2>/dev/null || true
}

e2e_begin() {
    [ -n "${DISPLAY:-}" ] || { echo "SKIP: no display"; exit 0; }
    e2e_release_keys
    work=${TMPDIR:-/tmp}/$1.$$
    e2e_guard
    mkdir -p "$work/app"
    cp "$bin/velmo" "$work/app/velmo"
    printf '%b' "$2" > "$work/app/velmo.ini"
}

e2e_at_exit() { e2e_exit_commands="$e2e_exit_commands $1;"; }

e2e_window_manager() {
    if command -v openbox >/dev/null 2>&1; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm=$!
        sleep "${1:-0.5}"
    fi
}

e2e_spawn_velmo() {
    "$work/app/velmo" "$@" >>"$work/velmo.log" 2>&1 &
    velmo=$!
}

e2e_start_velmo() {
    e2e_spawn_velmo "$@"
    e2e_await_main_window
    e2e_activate "$win"
}

# Waits for the main window of the Velmo started as $velmo ($win).
e2e_main_window_found() {
    win=$(e2e_search '^Velmo 3\.0' | head -n 1)
    [ -n "$win" ]
}
e2e_await_main_window() {
    wait_for 60 "no Velmo window" e2e_main_window_found
    sleep 0.5
}

# The visible windows of this Velmo named PATTERN. Without --all a search by pid and name lists every
# visible window of the pid, whatever its name.
e2e_search() { xdotool search --all --onlyvisible --pid "$velmo" --name "$1" 2>/dev/null || true; }

# A visible window of this Velmo named PATTERN other than the main window, or nothing.
e2e_find_dialog() {
    for w in $(e2e_search "$1"); do
        if [ "$w" != "$win" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "Velmo 3.0" ]; then
            echo "$w"
            return 0
        fi
    done
    return 0
}

e2e_dialog_found() {
    dialog=$(e2e_find_dialog "$1")
    [ -n "$dialog" ]
}
e2e_dialog() {
    wait_for 30 "no window '$1'" e2e_dialog_found "$1"
    echo "$dialog"
}

e2e_no_dialog() { [ -z "$(e2e_find_dialog "$1")" ]; }

# An open menu is a visible window of Velmo's without a title of its own: the program's name. A search by
# name would miss it where that name is empty, so every visible window of the pid is looked at.
e2e_menu_open() {
    n=0
    for w in $(xdotool search --all --onlyvisible --pid "$velmo" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = velmo ] && n=$((n + 1))
    done
    [ "$n" -ge "${1:-1}" ]
}

e2e_menu() {
    xdotool key --window "$win" "alt+$1"
    wait_for 10 "the menu of alt+$1 did not open" e2e_menu_open
    xdotool key "$2"
}

e2e_activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

# Through the server's test extension, never sent to the window ("key --window"): a key that opens a
# dialog moves the focus before its release, and a release sent to a window that has lost the focus
# reaches that window only, so the server would keep the key (Ctrl of Ctrl+F12) held down.
e2e_key() {
    target=$1; shift
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$target" ] || e2e_activate "$target"
    xdotool key "$@"
}

# Collects Velmo's exit code; HOW names what ended it.
e2e_reap_velmo() {
    rc=0; wait "$velmo" || rc=$?
    velmo=
    [ "$rc" -eq 0 ] || fail "Velmo ended with $rc after $1"
}

e2e_velmo_gone() { ! kill -0 "$velmo" 2>/dev/null; }

# Ends Velmo as a session logout does and checks that it ended well.
e2e_end_velmo() {
    kill -TERM "$velmo"
    e2e_reap_velmo SIGTERM
}

e2e_await_end() {
    wait_for "$1" "$2 did not end Velmo" e2e_velmo_gone
    e2e_reap_velmo "$2"
}
