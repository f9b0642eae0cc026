# Sourced by the end-to-end scripts of folders with their own build, after e2e-session.sh (which gives $work,
# $win and the key helpers).
# folder_tool_wrappers TOOL...: puts wrappers of the tools first on PATH, each logging its run's end, so that
#   a test knows when a build has ended; folder_tool_ends prints how many runs have ended, CMake's configure
#   runs left out.
# folder_build_failed KEY FOLDER: KEY starts a build that fails; once the tool has ended, the progress dialog's
#   OK is pressed until it has gone.
# folder_message_shows LINE: Return on the first message of the Messages panel (the lower left of the frame)
#   shows the source with its caret on LINE (the line's text, as copied from the page).
folder_tool_wrappers() {
    mkdir -p "$work/tools"
    : > "$work/tool-ends"
    for tool in "$@"; do
        real=$(command -v "$tool")
        printf '#!/bin/sh\n"%s" "$@"\nrc=$?\necho "end $rc $1" >> "%s/tool-ends"\nexit $rc\n' "$real" "$work" > "$work/tools/$tool"
        chmod +x "$work/tools/$tool"
    done
    PATH=$work/tools:$PATH
    export PATH
}
folder_tool_ends() { grep -vc -- ' -S$' "$work/tool-ends" || true; }

folder_build_failed() {
    before=$(folder_tool_ends)
    e2e_key "$win" "$1"
    dialog=$(e2e_dialog '^Process$')
    # The dialog stays with the error until OK; before the build's end its button would stop the build.
    build_ended() { [ "$(folder_tool_ends)" -gt "$before" ]; }
    wait_for 600 "the build of $2 did not end" build_ended
    # Its report may still be on its way: OK until the dialog has gone.
    closed() {
        e2e_no_dialog '^Process$' && return 0
        e2e_activate "$dialog"
        xdotool key Return
        e2e_no_dialog '^Process$'
    }
    wait_for 30 "the progress dialog of $2 did not close" closed
}

folder_message_shows() {
    e2e_activate "$win"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --window "$win" $((WIDTH / 4)) $((HEIGHT - 40)) click 1
    xdotool key Home Return
    expected=$1
    line_shown() {
        xdotool key Home shift+End ctrl+c
        [ "$("$bin/clipboard_text" 2>/dev/null)" = "$expected" ]
    }
    wait_for 30 "Return on the first message did not show the line '$1': $("$bin/clipboard_text" 2>/dev/null)" line_shown
    xdotool key Escape
}
