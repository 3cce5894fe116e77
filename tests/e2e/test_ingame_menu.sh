#!/bin/bash
# The in-game menu with the starting kit: ENTER shows the inventory page with the items'
# icons at their slots; the axe dragged onto the hand slot is in the hero's hand once the
# menu closes; a right click eats a mushroom; items moved into the crafting row and the
# craft button make the product; the map tab shows the explored ground in the map's
# colours inside the map window; ESC closes the menu.
source "$(dirname "$0")/lib.sh"

start_xvfb
folder=$(config_copy testInventory=1) || fail "no constants file with the starting kit"

start_game "$folder" game
pid=$LAST_PID
window=$(wait_window "vell game") || fail "the game window did not appear"
start_new_game
xdotool key --window "$window" Tab  # the console panel would cover the hand slot
xdotool mousemove $REST_X $REST_Y   # the cursor away from everything compared

# Two shots of the hero at rest, 1.5 s apart, show how much his breathing moves him.
shot() {  # $1 name
    sleep 1.5
    screenshot "$1"
}
# Shots as picture $2 until the screen differs from picture $1 (RMSE over $3): what an
# action did has shown. The actions' helpers return after their last input has had time to
# reach the game (a drag after its drop). Half a minute at most.
after_change() {
    local i
    for ((i = 0; i < 60; i++)); do
        sleep 0.5
        screenshot "$2"
        differs "$1" "$2" "$3" && return 0
    done
    fail "the screen did not change from $1 ($2)"
}
similar() { same "$1" "$2" 0.03; }
# The hero in the middle of the window with the tool in his right hand.
hero() { crop "$1" 440 250 140 120 "$2"; }

shot club1
shot club2
xdotool key --window "$window" Return
after_change club2 inventory 0.05   # ENTER opens the menu

# The kit's twelve items show in slots 0 to 11 with their counts, the club in the hand;
# slot 12 is empty.
icon inventory 12 empty
count inventory 12 noCount
for slot in 0 1 2 3 4 5 6 7 8 9 10 11 48; do
    icon inventory $slot "icon$slot"
    count inventory $slot "count$slot"
    differs empty "icon$slot" || fail "no icon in slot $slot"
    differs noCount "count$slot" || fail "no count in slot $slot"
done
similar icon3 icon48 || fail "the hand slot does not show the club of slot 3: $(rmse icon3 icon48)"
differs icon3 icon6 || fail "the axe of slot 6 shows the club's icon"

# The axe onto the hand slot: the club goes to slot 6. Closing the menu puts the axe
# into the hero's hand.
drag 6 48
after_change inventory swapped 0.005
icon swapped 48 handAfter
icon swapped 6 slot6After
similar icon6 handAfter || fail "the hand slot does not show the axe after the drop: $(rmse icon6 handAfter)"
similar icon3 slot6After || fail "slot 6 does not show the club after the drop: $(rmse icon3 slot6After)"
xdotool key --window "$window" Return
sleep 2   # the hero's cross-fade into the axe's stand
for name in club1 club2; do hero $name "hero_$name"; done
rmse_of still hero_club1 hero_club2
# On a busy machine the cross-fade may still run: wait until he stands as still as with
# the club.
for ((i = 0; i < 10; i++)); do
    shot axe1
    shot axe2
    for name in axe1 axe2; do hero $name "hero_$name"; done
    rmse_of stillAxe hero_axe1 hero_axe2
    holds "a <= 1.5 * s + 0.005" s="$still" a="$stillAxe" && break
    sleep 0.5
done
rmse_of changed hero_club2 hero_axe1
# His breathing moves the tool between two shots; the new tool must stand well above that.
holds "c > 0.04 && c > 1.5 * s && c > 1.5 * a" s="$still" a="$stillAxe" c="$changed" ||
    fail "the hero's hand did not change: club $still, axe $stillAxe, club to axe $changed"

# A right click on the 50 mushrooms of slot 0 eats one: the count changes, the icon stays.
xdotool key --window "$window" Return
after_change axe2 reopened 0.05
icon reopened 48 handReopened
similar icon6 handReopened || fail "the hand slot lost the axe"
click_at $(centre 0) 3
after_change reopened eaten 0.002
count eaten 0 countEaten
icon eaten 0 iconEaten
differs count0 countEaten || fail "the mushroom count did not change"
similar icon0 iconEaten || fail "the mushrooms left slot 0"

# Brush (slot 2) and fibre (slot 4) into the crafting row, then the craft button: a club
# in the result slot.
icon eaten 47 resultBefore
drag 2 44
drag 4 45
click_at 356 281 1
after_change eaten crafted 0.005
icon crafted 47 resultAfter
icon crafted 44 brushLeft
differs resultBefore resultAfter || fail "crafting left the result slot empty"
similar icon3 resultAfter || fail "the result slot does not show a club: $(rmse icon3 resultAfter)"
similar icon2 brushLeft || fail "the brush beyond the recipe's ten left the crafting slot"

# The map tab: the explored ground around the hero in the map's colours inside the
# centred 600 x 460 map window, and nothing of the map outside it.
click_at 371 109 1
after_change crafted map 0.05
crop map 212 154 600 460 mapWindow
crop map 512 384 1 1 mapMiddle
measure mapped convert "$E2E_TMP/mapWindow.png" -fx "(abs(r-0.45)<0.05 && abs(g-0.63)<0.05 && abs(b-0.25)<0.05) || (abs(r-0.35)<0.05 && abs(g-0.5)<0.05 && abs(b-0.17)<0.05) || (abs(r-0.4)<0.05 && abs(g-0.34)<0.05 && abs(b-0.22)<0.05) || (abs(r-0.3)<0.05 && abs(g-0.26)<0.05 && abs(b-0.17)<0.05) || (abs(r-0.18)<0.05 && abs(g-0.23)<0.05 && abs(b-0.1)<0.05) ? 1 : 0" -format "%[fx:mean]" info:
holds "m > 0.004 && m < 0.05" m="$mapped" || fail "explored ground on the map: $mapped"
measure middle convert "$E2E_TMP/mapMiddle.png" -format "%[fx:r+g+b]" info:
holds "m > 0.3" m="$middle" || fail "the hero's cell is not on the map: $middle"
crop inventory 0 0 1024 150 topInventory
crop map 0 0 1024 150 topMap
differs topInventory topMap || fail "the map tab did not change the page's tabs"

# ESC closes the menu: the world with the hero holding the axe again.
xdotool key --window "$window" Escape
sleep 2.5   # the label of the eaten mushroom rises and goes
shot closed
hero closed hero_closed
differs map closed || fail "ESC did not close the menu"
rmse_of toAxe hero_axe2 hero_closed
rmse_of toClub hero_club2 hero_closed
holds "a < c" a="$toAxe" c="$toClub" ||
    fail "after ESC the hero is not the one with the axe: to the axe $toAxe, to the club $toClub"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
echo "PASS"
