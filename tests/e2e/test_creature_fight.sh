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

# The window is grabbed 2 to 5 s after the creature's circle went, when it has fallen and
# lies, and from 11.5 s on, when it has sunk away and gone.
lying=(lying0.ppm@2 lying1.ppm@3.5 lying2.ppm@5)
gone=(gone0.ppm@11.5 gone1.ppm@12.5 gone2.ppm@13.5 gone3.ppm@14.5)
lyingFiles=() goneFiles=()
for grab in "${lying[@]}"; do lyingFiles+=("$E2E_TMP/${grab%@*}"); done
for grab in "${gone[@]}"; do goneFiles+=("$E2E_TMP/${grab%@*}"); done
# A circle taken for gone can still belong to a creature that walked off or hid it under its
# own body: such a "kill" leaves no body, and the next creature is fought, three at most.
for ((fight = 1; fight <= 3; fight++)); do
    kill_creature 60 "${lying[@]}" "${gone[@]}" || fail "no creature within reach was killed within a minute"
    [ "$LABELS" -ge 1 ] || fail "no damage number showed over the creature"
    # The body in a tight box around the spot (the grabs are of the window), the hero's box
    # left out: pixels on which the lying grabs agree and every later grab shows something
    # else. A body half hidden behind other creatures has shown 119 such pixels; with no
    # body lying there, or one that never goes, there are none.
    body=$(python3 "$(dirname "$0")/lying_body.py" $((KILL_X - WIN_X - 45)) $((KILL_Y - WIN_Y - 60)) 90 75 \
        $((WIN_W / 2 - 40)) $((WIN_H / 2 - 120)) 80 140 \
        "${lyingFiles[@]}" -- "${goneFiles[@]}") || fail "lying_body.py failed"
    is_number "$body" || fail "lying_body.py printed \"$body\""
    [ "$body" -ge 60 ] && break
done
[ "$body" -ge 60 ] || fail "no body lay still where a creature died and then went, in $((fight - 1)) fights: $body pixels"

stop_game
echo "PASS killed at ($KILL_X, $KILL_Y), $LABELS grabs with its damage number; its body lay, then went: $body pixels"
