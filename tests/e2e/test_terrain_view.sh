#!/bin/bash
# Starting a game shows the ground of location 0 with its vegetation and their shadows;
# the picture is the same in a second run, and without shadows parts of it are lighter.
source "$(dirname "$0")/lib.sh"

start_xvfb

# The picture left of the console panel, once the world has been drawn and come to rest.
game_shot() {  # $1 working folder, $2 name
    start_game "$1" "$2"
    local pid=$LAST_PID
    wait_window "vell game" >/dev/null || fail "the game window did not appear ($2)"
    start_new_game
    cp "$E2E_TMP/world.png" "$E2E_TMP/$2.png"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    grep -qx "error" "$E2E_TMP/$2.err" && fail "the game reported an error ($2)"
    return 0
}

# Mean brightness by which $3 exceeds $2, 0 to 1, into the variable named $1.
lighter_by() {
    measure "$1" convert "$E2E_TMP/$3.png" "$E2E_TMP/$2.png" -compose minus_src -composite -colorspace gray \
        -format "%[fx:mean]" info:
}

folder=$(resources_copy)
game_shot "$folder" first
game_shot "$folder" second

# A world, not a menu or an empty clear colour: mostly green ground and plants, varied.
measure green convert "$E2E_TMP/first.png" -fx "g > r && g > b ? 1 : 0" -format "%[fx:mean]" info:
measure spread convert "$E2E_TMP/first.png" -colorspace gray -format "%[fx:standard_deviation]" info:
holds "g > 0.3" g="$green" || fail "too little green in the view: $green"
holds "s > 0.06" s="$spread" || fail "the view is nearly uniform: $spread"

rmse_of difference first second
holds "d < 0.02" d="$difference" || fail "two runs differ: RMSE $difference"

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
lighter_by darkened first unshadowed
lighter_by brightened unshadowed first
holds "d > 0.004" d="$darkened" || fail "shadows darken nothing: $darkened"
holds "b < d / 4" b="$brightened" d="$darkened" || fail "shadows brighten: $brightened vs $darkened"
cp "$E2E_TMP/first.png" "$BUILD/terrain_view.png" 2>/dev/null
echo "PASS green $green spread $spread runs $difference shadow $darkened / $brightened"
