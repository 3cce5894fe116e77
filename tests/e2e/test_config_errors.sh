#!/bin/bash
# A missing or damaged constants file ends the game with its own box before any window
# exists, and exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
folder=$(resources_copy)
config="$folder/resources/config"

check_box() {  # $1 case name, $2 expected text
    start_game "$folder" "$1"
    local pid=$LAST_PID
    wait_window error >/dev/null || fail "$1: no error box appeared"
    [ -z "$(find_window "vell game")" ] || fail "$1: a game window shows beside the box"
    dismiss_error_box
    wait_exit "$pid" "vell game" || fail "$1: the game did not end after its box"
    [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
    lines_in_order "$E2E_TMP/$1.err" "error" "$2" || fail "$1: the box did not say \"$2\""
}

rm "$config"
check_box missing "constant file doesn't exist"

head -c 100 "$BUILD/resources/config" >"$config"
check_box truncated "constant file is damaged"
echo "PASS"
