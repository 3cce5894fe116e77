#!/bin/bash
# A scripted play-through with the starting kit, each step judged on the screen: the axe
# dragged into the hand; a plant picked up with SPACE where the hero starts; W walks him
# into the tree ahead of him; three blows show "ХРЯСЬ!" and fell the tree to a stump; the
# bag gains the plant and a log; the sword goes into the hand; a boar or bear that comes
# within his reach is fought to its death, its body lies and goes, and the bag gains its
# hide and fang; F1 lays the hero down; ESC shows the main menu, whose exit button ends the
# game with exit code 0 and no error box.
source "$(dirname "$0")/lib.sh"

# The start: a plant with a tree straight ahead, found from the game's own world rules.
read -r startX startZ plant tree entry < <(cd "$BUILD" && "$BUILD/tests/vell_world_probe") ||
    fail "the world probe found no start"
plantSlot=$((2 - plant))   # the kit's slots 0, 1, 2 hold the items of a mushroom, fern, brush
hideSlot=7
fangSlot=8
logSlot=10
swordSlot=11
axeSlot=6
handSlot=48

start_xvfb
# The hero walks slowly enough that one frame's step stays under 1.0 on a busy machine;
# creatures spawn 10 units away, so that they seldom stand in his way to the tree, and come
# within his reach now and then later.
folder=$(config_copy drawBoundBoxes=1 shadows=0 slowFrameLog=0 maximizeWindow=0 showConsole=0 multisampling=0 \
    testInventory=1 showRadius=10 heroSpeed=1.5 startX="$startX" startZ="$startZ") || fail "no test constants file"
start_playing "$folder"
crop menu $((MID_X - 120)) $((MID_Y + 165)) 240 56 exitButton

# The bag as the kit starts it; the axe into the hand.
toggle_menu open
cp "$E2E_TMP/page.png" "$E2E_TMP/bag0.png"
drag $axeSlot $handSlot
screenshot axeInHand
icon bag0 $axeSlot axeIcon
icon axeInHand $handSlot handIcon
same axeIcon handIcon 0.03 || fail "the hand slot does not show the axe: $(rmse axeIcon handIcon)"
toggle_menu closed

# SPACE picks up the plant under the hero.
xdotool key --window "$GAME_WINDOW" space || fail "xdotool key"
sleep 2

# W walks him along the line to the tree, which stops him: held until the world around
# him stands still.
band() { crop "$1" "$WIN_X" $((WIN_Y + 40)) "$WIN_W" 120 "$2"; }
stopped() {
    cp "$E2E_TMP/bandNow.png" "$E2E_TMP/bandBefore.png"
    screenshot walk
    band walk bandNow
    same bandBefore bandNow 0.03
}
xdotool keydown w || fail "xdotool keydown"
sleep "$(awk -v e="$entry" 'BEGIN { print e / 1.5 }')"
screenshot walk
band walk bandNow
wait_for 20 stopped || fail "the hero did not stop at the tree"
xdotool keyup w
sleep 1
# The tree's crown, before the blows: it stands still. Seen from above and behind him, the
# crown of the tree one unit ahead hides his upper half.
crown() { crop "$1" $((MID_X - 75)) $((MID_Y - 100)) 150 115 "$2"; }
screenshot tree1
sleep 1
screenshot tree2
crown tree1 crown1
crown tree2 crown2
same crown1 crown2 0.03 || fail "the tree ahead does not stand still: $(rmse crown1 crown2)"

# Blows straight ahead (up the screen) until the crown has gone, the third blow or later.
# Each shows the label "ХРЯСЬ!" (its glyphs tinted yellow: about (186, 190, 4)) over the
# point hit, for 2 s: a watcher grabs the box over the hero many times a second from just
# before the click until it shows. The crown has gone when two shots 0.5 s apart after a
# blow both differ from it and many of its pixels, still in the two shots before the
# blows, show something else in both. A creature walking or standing near him changes the
# box too: the shots are taken again, a second later, while the circle of one lies where
# its body could reach into the box (eight times at most).
CROWN_WENT=1200
crownWent=0
no_creature_near() {  # $1 shot
    circles "$1" | awk -v mx="$MID_X" -v my="$MID_Y" '{ dx = $1 - mx; dy = $2 - my
        if (dx * dx + dy * dy >= 45 ^ 2 && dx > -130 && dx < 130 && dy > -110 && dy < 120) near = 1 }
        END { exit near }'
}
labels=0
for ((blow = 0; blow < 6; blow++)); do
    python3 "$(dirname "$0")/watch_screen.py" "$GAME_WINDOW" $((MID_Y - 240 - WIN_Y)) 260 \
        $((MID_X - 100 - WIN_X)) 300 0 25 6 "$E2E_TMP/label.ppm" 186,190,4,20 >"$E2E_TMP/watcher.out" &
    watcher=$!
    E2E_PIDS+=($watcher)
    retry 100 grep -qs watching "$E2E_TMP/watcher.out" || fail "the screen watcher did not start"
    xdotool mousemove "$MID_X" $((MID_Y - 120)) click 1 || fail "xdotool click"
    wait "$watcher" && labels=$((labels + 1))
    sleep 2.5   # the label rises and goes; the next blow may start
    for ((look = 0; look < 8; look++)); do
        screenshot felled
        sleep 0.5
        screenshot felledAgain
        no_creature_near felled && no_creature_near felledAgain && break
        sleep 1
    done
    crown felled crown3
    crown felledAgain crown4
    went_pixels crownWent 0 0 150 115 0 0 0 0 crown1 crown2 -- crown3 crown4
    differs crown2 crown3 && differs crown2 crown4 && [ "$crownWent" -ge $CROWN_WENT ] && break
done
xdotool mousemove $REST_X $REST_Y
differs crown2 crown3 || fail "the tree was not felled: $(rmse crown2 crown3)"
[ "$crownWent" -ge $CROWN_WENT ] || fail "the tree's crown did not go: $crownWent of its pixels went"
[ "$blow" -ge 2 ] || fail "the tree fell after $((blow + 1)) blows"
[ "$labels" -ge 3 ] || fail "\"ХРЯСЬ!\" showed after $labels of $((blow + 1)) blows"

# The bag: one more plant and one more log; the sword into the hand.
toggle_menu open
cp "$E2E_TMP/page.png" "$E2E_TMP/bag1.png"
gained() {  # $1 bag shot, $2 slot: the count changed, the icon stayed
    count bag0 "$2" countBefore
    count "$1" "$2" countAfter
    icon bag0 "$2" iconBefore
    icon "$1" "$2" iconAfter
    differs countBefore countAfter && same iconBefore iconAfter 0.03
}
gained bag1 $plantSlot || fail "the bag did not gain the plant in slot $plantSlot"
gained bag1 $logSlot || fail "the bag did not gain a log"
drag $swordSlot $handSlot
screenshot swordInHand
icon bag0 $swordSlot swordIcon
icon swordInHand $handSlot handIcon
same swordIcon handIcon 0.03 || fail "the hand slot does not show the sword: $(rmse swordIcon handIcon)"
toggle_menu closed

# Fights with the sword: boars and bears that come within his reach are struck (devils and
# wolves, which leave nothing, are let be) until one dies, its body is seen lying and then
# gone, and the bag shows its loot: one hide and one fang more. A devil or wolf taken for a
# boar or bear (one partly hidden behind another creature), or a "kill" that left no body,
# is followed by another fight, as is a minute and a half with none within his reach;
# seven minutes at most.
looted=
fightStart=$SECONDS
fightEnd=$((SECONDS + 420))
for ((fight = 1; SECONDS < fightEnd; fight++)); do
    killed_with_body 90 --boars || continue
    toggle_menu open
    cp "$E2E_TMP/page.png" "$E2E_TMP/bag2.png"
    hide=0 fang=0
    gained bag2 $hideSlot && hide=1
    gained bag2 $fangSlot && fang=1
    toggle_menu closed
    [ $hide = $fang ] || fail "the bag gained a hide ($hide) or a fang ($fang), not both"
    [ $hide = 1 ] && { looted=$fight; break; }
done
[ -n "$looted" ] || fail "no boar or bear left its hide and fang in the bag in $((fight - 1)) fights, $((SECONDS - fightStart)) s"
fightTime=$((SECONDS - fightStart))

# F1: he falls and lies still in the middle of the window.
hero() { crop "$1" $((MID_X - 70)) $((MID_Y - 110)) 140 130 "$2"; }
screenshot alive
hero alive heroAlive
xdotool key --window "$GAME_WINDOW" F1 || fail "xdotool key"
lies() {
    screenshot dead1
    sleep 0.5
    screenshot dead2
    hero dead1 heroDead1
    hero dead2 heroDead2
    differs heroAlive heroDead2 && same heroDead1 heroDead2 0.03
}
wait_for 30 lies || fail "the hero did not fall and lie still"

# ESC: the main menu; its exit button ends the game.
xdotool key --window "$GAME_WINDOW" Escape || fail "xdotool key"
menu_back() {
    screenshot menuAgain
    crop menuAgain $((MID_X - 120)) $((MID_Y + 165)) 240 56 exitButtonAgain
    same exitButton exitButtonAgain 0.03
}
wait_for 30 menu_back || fail "ESC did not show the main menu"
xdotool mousemove "$MID_X" $((MID_Y + 192)) click 1 || fail "xdotool click"   # "exit"
wait_exit "$GAME_PID" || fail "the exit button did not end the game"
[ "$EXIT_CODE" = 0 ] || fail "the game ended with exit code $EXIT_CODE"
[ -z "$(find_window error)" ] || fail "an error box is up"
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
echo "PASS start ($startX, $startZ) plant $plant tree $tree at $entry; felled by blow $((blow + 1)) ($crownWent pixels went), $labels labels seen; loot after fight $looted ($fightTime s), body $BODY pixels"
