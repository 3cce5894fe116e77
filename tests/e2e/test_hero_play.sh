#!/bin/bash
# Playing the hero: he stands in the middle of the picture; holding W carries the world
# past him while the camera keeps him there; a left click swings (his pixels change, the
# world around him does not); F1 lays him down, and W moves nothing afterwards. The game
# reports no error.
source "$(dirname "$0")/lib.sh"

start_xvfb
folder=$(resources_copy)
start_game "$folder" game
pid=$LAST_PID
wait_window "vell game" >/dev/null || fail "the game window did not appear"
start_new_game
xdotool mousemove 250 650           # the cursor away from the hero
sleep 1

# The picture left of the console panel.
shot() { world_shot "$1"; }
# Pixels that differ between shots $1 and $2, in the whole picture or, with $3, in the
# box around the middle of the window where the hero stands.
changed() {
    convert "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" -compose difference -composite -colorspace gray \
        -threshold 8% ${3:+-crop 160x220+432+250 +repage} -format "%[fx:round(mean*w*h)]" info:
}
check() {  # awk condition on the named values, failure text
    awk "BEGIN { exit !($1) }" || fail "$2"
}
# Takes shot $2 until its middle differs from shot $1 by more than $3 pixels (the game
# may draw only a few frames a second on a busy machine).
shot_until_changed() {
    local i
    for ((i = 0; i < 20; i++)); do
        shot "$2"
        [ "$(changed "$1" "$2" middle)" -gt "$3" ] && return 0
        sleep 0.3
    done
    return 1
}
# Takes shot $1 until two shots in a row agree in the middle: the death has played out.
shot_until_still() {
    local i
    shot "$1"
    for ((i = 0; i < 15; i++)); do
        sleep 0.5
        cp "$E2E_TMP/$1.png" "$E2E_TMP/previous.png"
        shot "$1"
        [ "$(changed previous "$1" middle)" -lt 20 ] && return 0
    done
    return 1
}
# The most the middle changes between shots $1 and each of $3 further shots $2 taken
# 0.4 s apart.
most_changed() {
    local i n most=0
    for ((i = 0; i < $3; i++)); do
        sleep 0.4
        shot "$2"
        n=$(changed "$1" "$2" middle)
        [ "$n" -gt "$most" ] && most=$n
    done
    echo "$most"
}

shot stillAgain

# Running: the ground and its plants move through the picture.
xdotool keydown w
sleep 1.5
xdotool keyup w
sleep 1
shot walked
walked=$(changed stillAgain walked)
check "$walked > 40000" "holding W moved too little of the world: $walked pixels"

# A swing at a point behind him, towards the camera: he turns round and strikes, which
# changes his pixels far more than his breathing while he stands.
xdotool mousemove 512 560
sleep 1
shot beforeSwing
idle=$(most_changed beforeSwing idling 3)
xdotool click 1
swingMiddle=$(most_changed beforeSwing swinging 6)
swingAll=$(changed beforeSwing swinging)
check "$swingMiddle > 400 && $swingMiddle > 3 * $idle" "the click changed too little in the middle: $swingMiddle pixels, $idle standing"
check "$(changed beforeSwing swinging middle) > 0.7 * $swingAll" "the swing changed the world beside him: $swingAll pixels in all"

# F1: he falls where he stands, in the middle of the picture.
sleep 3
shot alive
xdotool key F1
shot_until_changed alive falling 300 || fail "F1 changed nothing in the middle"
shot_until_still dead || fail "the death does not come to rest"
fallMiddle=$(changed alive dead middle)
fallAll=$(changed alive dead)
check "$fallMiddle > 300" "the death changed too little in the middle: $fallMiddle pixels"
check "$fallMiddle > 0.7 * $fallAll" "the death changed the world beside him: $fallMiddle of $fallAll pixels"

# After death W moves nothing.
xdotool keydown w
sleep 1
xdotool keyup w
sleep 0.5
shot afterDeath
still=$(changed dead afterDeath)
check "$still < 2000" "W still moves the dead hero's world: $still pixels"

kill "$pid" 2>/dev/null
wait_exit "$pid" || fail "the game did not end"
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
cp "$E2E_TMP/walked.png" "$BUILD/hero_play.png" 2>/dev/null
echo "PASS walked $walked idle $idle swing $swingMiddle/$swingAll fall $fallMiddle/$fallAll after death $still"
