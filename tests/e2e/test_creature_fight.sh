#!/bin/bash
# A fight with a creature: after "new game" creatures come into view (their ground circles
# show); the hero, with the starting kit's club, walks up to the nearest one and strikes it
# until it dies: its damage numbers show over it, it falls and lies still, then sinks away
# and is gone. The game reports no error and ends cleanly.
source "$(dirname "$0")/lib.sh"

start_xvfb
# Circles drawn, shadows off (one flat circle colour), an 800 x 600 window, the club in
# hand, creatures spawning 6 units away, the hero walking slowly enough to steer.
folder=$(config_copy drawBoundBoxes=1 shadows=0 slowFrameLog=0 maximizeWindow=0 showConsole=0 multisampling=0 \
    testInventory=1 showRadius=6 heroSpeed=2) || fail "no test constants file"
start_playing "$folder"

# Creatures spawn on the rim of the shown area once a second and come into view.
wait_for 200 eval 'screenshot view; [ -n "$(creature_circle view)" ]' ||
    fail "no creature came into view"
cp "$E2E_TMP/view.png" "$BUILD/creature_view.png"

approach_creature || fail "the hero did not reach a creature"
kill_creature 12 || fail "the creature did not die within 12 blows"
[ "$LABELS" -ge 1 ] || fail "no damage number showed over it"

# It lies still where it fell (two shots in a row agree there), then sinks into the ground
# and is gone: the place again agrees from shot to shot but no longer shows the body.
read -r x y <<<"$TARGET"
body() { crop "$1" $((x - 50)) $((y - 70)) 100 90 "$2"; }
screenshot after
body after bodyAfter
settled() {
    cp "$E2E_TMP/bodyAfter.png" "$E2E_TMP/bodyBefore.png"
    sleep 0.5
    screenshot after
    body after bodyAfter
    same bodyBefore bodyAfter 0.03
}
wait_for 15 settled || fail "the body did not come to rest"
cp "$E2E_TMP/bodyAfter.png" "$E2E_TMP/lying.png"
cp "$E2E_TMP/after.png" "$BUILD/creature_dead.png"
gone() { settled && differs lying bodyAfter; }
wait_for 60 gone || fail "the body did not go away: $(rmse lying bodyAfter)"

stop_game
echo "PASS labels $LABELS, gone $(rmse lying bodyAfter)"
