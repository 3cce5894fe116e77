#!/bin/bash
# A fight with a creature: the sword goes into the hand; creatures spawn close to the hero,
# who stands where he started; one that stands within his reach is struck until it dies:
# its damage number shows over it, its circle goes, its body lies still where it fell,
# then sinks away and is gone. The game ends cleanly, with no error box.
source "$(dirname "$0")/lib.sh"

start_xvfb
# A small shown area: creatures spawn at most a few units from the hero and stay near him.
folder=$(config_copy drawBoundBoxes=1 shadows=0 slowFrameLog=0 maximizeWindow=0 showConsole=0 multisampling=0 \
    testInventory=1 showRadius=6) || fail "no test constants file"
start_playing "$folder"

toggle_menu open
into_hand 11 || fail "the hand slot does not show the sword"
toggle_menu closed

# A circle taken for gone can still belong to a creature that walked off or hid it under its
# own body: such a "kill" leaves no body, and the next creature is fought, three at most.
for ((fight = 1; fight <= 3; fight++)); do
    killed_with_body 60
    case $? in
    0) break ;;
    2) fail "no creature within reach was killed within a minute" ;;
    esac
done
[ "$BODY" -ge $BODY_PIXELS ] || fail "no body lay still where a creature died and then went, in $((fight - 1)) fights: $BODY pixels"

stop_game
echo "PASS killed at ($KILL_X, $KILL_Y), $LABELS grabs with its damage number; its body lay, then went: $BODY pixels"
