#!/bin/bash
# Closing the window ends the game with exit code 0 and no error box: once through the
# window manager's close request (WM_DELETE_WINDOW), once with Alt+F4.
source "$(dirname "$0")/lib.sh"

start_xvfb
close_with() {  # $1 case name, then the command that closes window $window
    local name=$1
    shift
    start_game "$BUILD" "$name"
    local pid=$LAST_PID
    window=$(wait_window "vell game") || fail "$name: the game window did not appear"
    "$@"
    wait_exit "$pid" error || fail "$name: the game did not end"
    [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
    grep -qx "error" "$E2E_TMP/$name.err" && fail "$name: an error box was shown"
}

delete_window() { python3 "$(dirname "$0")/close_window.py" "$window"; }
alt_f4() {
    xdotool mousemove --window "$window" 100 100
    xdotool key alt+F4
}

close_with delete-window delete_window
close_with alt-f4 alt_f4
echo "PASS"
