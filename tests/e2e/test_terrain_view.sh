#!/bin/bash
# Starting a game shows the ground of location 0 with its vegetation and their shadows;
# the picture is the same in a second run, and without shadows parts of it are lighter.
source "$(dirname "$0")/lib.sh"

start_xvfb

# The picture left of the console panel, once the world has been drawn for a while.
game_shot() {  # $1 working folder, $2 name
    start_game "$1" "$2"
    local pid=$LAST_PID
    local window
    window=$(wait_window "vell game") || fail "the game window did not appear ($2)"
    sleep 3
    xdotool mousemove 512 191 click 1   # "new game"
    sleep 8
    import -window root "$E2E_TMP/full.png" 2>/dev/null || fail "no screenshot ($2)"
    convert "$E2E_TMP/full.png" -crop 590x768+0+0 +repage "$E2E_TMP/$2.png"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    grep -qx "error" "$E2E_TMP/$2.err" && fail "the game reported an error ($2)"
    return 0
}

# RMSE between two pictures, 0 to 1.
rmse() {
    compare -metric RMSE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/'
}
# Mean brightness by which $2 exceeds $1, 0 to 1.
lighter_by() {
    convert "$E2E_TMP/$2.png" "$E2E_TMP/$1.png" -compose minus_src -composite -colorspace gray -format "%[fx:mean]" info:
}

folder=$(resources_copy)
game_shot "$folder" first
game_shot "$folder" second

# A world, not a menu or an empty clear colour: mostly green ground and plants, varied.
green=$(convert "$E2E_TMP/first.png" -fx "g > r && g > b ? 1 : 0" -format "%[fx:mean]" info:)
spread=$(convert "$E2E_TMP/first.png" -colorspace gray -format "%[fx:standard_deviation]" info:)
awk -v g="$green" 'BEGIN { exit !(g > 0.3) }' || fail "too little green in the view: $green"
awk -v s="$spread" 'BEGIN { exit !(s > 0.06) }' || fail "the view is nearly uniform: $spread"

difference=$(rmse first second)
awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' || fail "two runs differ: RMSE $difference"

# The same start with shadows switched off in the constants file.
noShadows="$E2E_TMP/noshadows"
mkdir -p "$noShadows"
cp -rs "$BUILD/resources" "$noShadows/"
rm "$noShadows/resources/config"
python3 - "$BUILD/resources/config" "$noShadows/resources/config" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
nameLength = int.from_bytes(data[61:65], "little")
data[79 + 2 * nameLength] = 0   # Const::shadows
open(sys.argv[2], "wb").write(data)
EOF
game_shot "$noShadows" unshadowed

# Only the content casts shadows, so darkened ground also shows the vegetation is there.
darkened=$(lighter_by first unshadowed)
brightened=$(lighter_by unshadowed first)
awk -v d="$darkened" 'BEGIN { exit !(d > 0.004) }' || fail "shadows darken nothing: $darkened"
awk -v b="$brightened" -v d="$darkened" 'BEGIN { exit !(b < d / 4) }' || fail "shadows brighten: $brightened vs $darkened"
cp "$E2E_TMP/first.png" "$BUILD/terrain_view.png" 2>/dev/null
echo "PASS green $green spread $spread runs $difference shadow $darkened / $brightened"
