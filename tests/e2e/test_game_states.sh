#!/bin/bash
# The game states: ESC does nothing before a game exists; "new game" leaves the main menu
# for the game; ESC goes back and forth between them, the world kept; the exit button
# ends the program without an error.
source "$(dirname "$0")/lib.sh"

start_xvfb
folder=$(resources_copy)
start_game "$folder" game
pid=$LAST_PID
window=$(wait_window "vell game") || fail "the game window did not appear"

# The 800 x 600 menu picture sits in the middle of the 1024 x 768 window; the console
# covers its top right, so the comparisons look at the left part below the first button.
shot() {  # $1 name: the region of the picture left of the console, below the first button
    sleep 1.5
    import -window root "$E2E_TMP/full.png" 2>/dev/null || fail "no screenshot"
    convert "$E2E_TMP/full.png" -crop 480x420+112+264 +repage "$E2E_TMP/$1.png"
}
differs() {  # $1 $2: succeeds when the two regions clearly differ
    local rmse
    rmse=$(compare -metric RMSE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/')
    awk -v d="$rmse" 'BEGIN { exit !(d > 0.05) }'
}
same() {
    local rmse
    rmse=$(compare -metric RMSE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/')
    awk -v d="$rmse" 'BEGIN { exit !(d < 0.02) }'
}

# The window exists before its first frame: wait for the menu picture (the root is white).
painted() {
    shot menu
    local mean
    mean=$(convert "$E2E_TMP/menu.png" -format "%[fx:mean]" info:)
    awk -v m="$mean" 'BEGIN { exit !(m < 0.9) }'
}
retry 40 painted || fail "the main menu was never painted"
shot menu
xdotool key --window "$window" Escape
shot menuAfterEscape
same menu menuAfterEscape || fail "ESC left the main menu before any game existed"

xdotool mousemove 512 191 click 1   # "new game"
shot game
differs menu game || fail "starting a game did not leave the main menu"

xdotool key --window "$window" Escape
shot menuAgain
same menu menuAgain || fail "ESC in the game did not return to the main menu"

xdotool key --window "$window" Escape
shot gameAgain
differs menu gameAgain || fail "ESC in the main menu did not resume the game"

xdotool key --window "$window" Escape
shot menuLast
same menu menuLast || fail "ESC did not return to the main menu a second time"

xdotool mousemove 512 574 click 1   # "exit"
wait_exit "$pid" || fail "the exit button did not end the game"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
echo "PASS"
