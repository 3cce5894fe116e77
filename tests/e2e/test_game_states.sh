#!/bin/bash
# The game states: ESC does nothing before a game exists; "new game" leaves the main menu
# for the game; ESC goes back and forth between them; going back to the game, by ESC or
# by the first button (now "continue"), finds the world as it was left, not a new one;
# the exit button ends the program without an error.
source "$(dirname "$0")/lib.sh"

start_xvfb
folder=$(resources_copy)
start_game "$folder" game
pid=$LAST_PID
window=$(wait_window "vell game") || fail "the game window did not appear"

# The 800 x 600 menu picture sits in the middle of the 1024 x 768 window; the console
# covers its top right, so the comparisons look at the left part below the first button.
shot() { screenshot "$1" 480x420+112+264; }

retry 300 start_caption_shown || fail "the main menu was never painted"
until_still shot menu || fail "the main menu did not come to rest"
xdotool key --window "$window" Escape
sleep 1   # time for frames in which ESC could have acted
shot menuAfterEscape
same menu menuAfterEscape || fail "ESC left the main menu before any game existed"

start_new_game
until_still shot fresh || fail "the new world did not come to rest"
differs menu fresh || fail "starting a game did not leave the main menu"

# Walking carries the world past the hero: the view is no longer the new game's.
xdotool keydown w
sleep 1.5
xdotool keyup w
until_still shot walked || fail "the world did not come to rest after walking"
differs fresh walked || fail "walking did not change the view"

xdotool key --window "$window" Escape
until_picture same shot menu menuAgain || fail "ESC in the game did not return to the main menu"

# Back in the game ($1 names the way) after the main menu: the world as it was left.
resumed() {
    until_picture differs shot menu "$1" || fail "$1: the game did not resume"
    until_still shot "$1" || fail "$1: the world did not come to rest"
    same walked "$1" || fail "$1: a world other than the one left"
    differs fresh "$1" || fail "$1: a new world"
}
xdotool key --window "$window" Escape
resumed escape

xdotool key --window "$window" Escape
until_picture same shot menu menuLast || fail "ESC did not return to the main menu a second time"
xdotool mousemove 512 191 click 1   # "continue"
resumed continue

xdotool key --window "$window" Escape
until_picture same shot menu menuExit || fail "ESC did not return to the main menu a third time"
xdotool mousemove 512 574 click 1   # "exit"
wait_exit "$pid" error || fail "the exit button did not end the game"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
echo "PASS"
