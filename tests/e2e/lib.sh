# Shared by the end-to-end tests: a private X server, the game started in a working
# folder with its output captured, bounded waits, and cleanup of everything started.
# A test script sources this file with the game binary as $1 and the build folder
# (holding resources/) as $2. With E2E_TRACE set, every picture difference measured is
# printed to standard error; with E2E_KEEP naming a folder, the shots and logs of the run
# are copied there at its end.
set -u

VELL=$(readlink -f "$1")
BUILD=$(readlink -f "$2")
E2E_TMP=$(mktemp -d /tmp/vell-e2e.XXXXXX)
E2E_PIDS=()
LAST_PID=

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    [ -n "${E2E_KEEP:-}" ] && mkdir -p "$E2E_KEEP" && cp -r "$E2E_TMP"/. "$E2E_KEEP"/
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$E2E_TMP"/*.err; do
        [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Runs `$@` up to `tries` times, 0.2 s apart, until it succeeds.
retry() {
    local tries=$1
    shift
    local i
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# Starts Xvfb (white root window) on a display number it picks itself; exports DISPLAY.
start_xvfb() {
    local numberFile="$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -wr 3>"$numberFile" 2>"$E2E_TMP/xvfb.log" &
    E2E_PIDS+=($!)
    retry 100 test -s "$numberFile" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$numberFile")"
}

# Starts the game with working folder $1; its output goes to $E2E_TMP/$2.out and .err.
# The process id is left in LAST_PID.
start_game() {
    (cd "$1" && exec "$VELL") >"$E2E_TMP/$2.out" 2>"$E2E_TMP/$2.err" &
    LAST_PID=$!
    E2E_PIDS+=($LAST_PID)
}

# Prints the id of the visible window titled exactly $1. Titles are read from
# _NET_WM_NAME: xdotool's own name search misses UTF-8 titles such as the message box's.
find_window() {
    local id
    for id in $(xdotool search --onlyvisible --class "" 2>/dev/null); do
        if [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ]; then
            echo "$id"
            return 0
        fi
    done
}

# Waits up to about a minute for a visible window named exactly $1 and prints its id.
wait_window() {
    local id i
    for ((i = 0; i < 300; i++)); do
        id=$(find_window "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# Waits up to about a minute for process $1 to end; leaves its exit code in EXIT_CODE.
# With $2, fails the test as soon as a visible window titled $2 shows while it waits: a
# window, such as the error box, exists only while its process runs.
wait_exit() {
    local i
    for ((i = 0; i < 300; i++)); do
        kill -0 "$1" 2>/dev/null || break
        [ -n "${2:-}" ] && [ -n "$(find_window "$2")" ] && fail "a window \"$2\" showed while the game ended"
        sleep 0.2
    done
    kill -0 "$1" 2>/dev/null && return 1
    wait "$1"
    EXIT_CODE=$?
    return 0
}

# Sends Return to the message box captioned "error" and checks that it goes away.
dismiss_error_box() {
    local box
    box=$(wait_window error) || fail "no error box appeared"
    xdotool key --window "$box" Return
    retry 100 test -z "$(find_window error)" || fail "the error box did not close"
}

# Succeeds when file $1 holds the lines $2, $3, ... each exactly, in that order.
lines_in_order() {
    local file=$1 last=0 line number
    shift
    for line in "$@"; do
        number=$(grep -nxF -- "$line" "$file" | awk -F: -v after="$last" '$1 > after { print $1; exit }')
        [ -n "$number" ] || return 1
        last=$number
    done
}

# A copy of the build's resources/ (as links) in a fresh working folder, printed.
resources_copy() {
    local folder="$E2E_TMP/run"
    mkdir -p "$folder"
    cp -rs "$BUILD/resources" "$folder/"
    echo "$folder"
}

# Succeeds when $1 is a decimal number.
is_number() {
    [[ $1 =~ ^-?[0-9]+([.][0-9]*)?([eE][-+]?[0-9]+)?$ ]]
}

# Runs an image tool ($2 ...) that prints one number and stores it in the variable named
# $1. A tool error or any other output fails the test.
measure() {
    local -n measure_into=$1
    shift
    local out
    out=$("$@" 2>"$E2E_TMP/tool.log") || fail "$1 failed: $(cat "$E2E_TMP/tool.log")"
    is_number "$out" || fail "$1 printed \"$out\" instead of a number"
    measure_into=$out
}

# Evaluates the awk condition $1 on the values name=value that follow. A value that is
# not a number fails the test.
holds() {
    local condition=$1 assignment
    local values=()
    shift
    for assignment in "$@"; do
        is_number "${assignment#*=}" || fail "\"$assignment\" is not a number"
        values+=(-v "$assignment")
    done
    awk "${values[@]}" "BEGIN { exit !($condition) }"
}

# Saves the screen as $E2E_TMP/$1.png, cut to region $2 (WxH+X+Y) when given.
screenshot() {
    import -window root "$E2E_TMP/$1.png" 2>"$E2E_TMP/tool.log" || fail "no screenshot ($1)"
    [ -z "${2:-}" ] || crop_picture "$1" "$2" "$1"
}

# Cuts region $2 (WxH+X+Y) of picture $1 into picture $3 (names in $E2E_TMP, without .png).
crop_picture() {
    convert "$E2E_TMP/$1.png" -crop "$2" +repage "$E2E_TMP/$3.png" 2>"$E2E_TMP/tool.log" ||
        fail "convert could not cut $1: $(cat "$E2E_TMP/tool.log")"
}

# Stores in the variable named $1 the root mean square difference, 0 to 1, of pictures $2
# and $3. compare exits with 1 for pictures that differ and 2 when it cannot compare.
rmse_of() {
    local -n rmse_into=$1
    local out
    out=$(compare -metric RMSE "$E2E_TMP/$2.png" "$E2E_TMP/$3.png" null: 2>&1)
    [ $? -le 1 ] || fail "compare $2 $3: $out"
    out=$(echo "$out" | sed -nE 's/^[0-9.e+-]+ \(([0-9.e+-]+)\)$/\1/p')
    is_number "$out" || fail "compare $2 $3 printed no difference"
    rmse_into=$out
    [ -z "${E2E_TRACE:-}" ] || echo "$(date +%T) rmse $2 $3 $out" >&2
}

# Succeed when pictures $1 and $2 clearly differ (RMSE above $3, default 0.05), or agree
# (RMSE below $3, default 0.02).
differs() {
    local d
    rmse_of d "$1" "$2"
    holds "d > ${3:-0.05}" d="$d"
}
same() {
    local d
    rmse_of d "$1" "$2"
    holds "d < ${3:-0.02}" d="$d"
}

# Takes picture $4 with function $2 (given the picture's name) until the comparison $1
# (differs or same) with picture $3 holds; a minute at most.
until_picture() {
    local i
    for ((i = 0; i < 150; i++)); do
        "$2" "$4"
        "$1" "$3" "$4" && return 0
        sleep 0.2
    done
    return 1
}

# Takes picture $2 with function $1 until two pictures 0.4 s apart agree (RMSE below $3,
# default 0.015, above the hero's breathing): what it shows has come to rest. A minute at
# most.
until_still() {
    local i
    "$1" "$2"
    for ((i = 0; i < 100; i++)); do
        sleep 0.4
        cp "$E2E_TMP/$2.png" "$E2E_TMP/$2-before.png"
        "$1" "$2"
        same "$2-before" "$2" "${3:-0.015}" && return 0
    done
    return 1
}

# The game's screen left of the console panel, as picture $1.
world_shot() { screenshot "$1" 590x768+0+0; }

# Succeeds when the main menu's start button shows its yellow caption.
start_caption_shown() {
    local yellow
    screenshot start-caption 425x64+300+160
    measure yellow convert "$E2E_TMP/start-caption.png" -fx "(r>0.47&&g>0.47&&b<0.24)?1:0" \
        -format "%[fx:round(mean*w*h)]" info:
    holds "y >= 2000" y="$yellow"
}

# Succeeds when the world shows left of the console panel, mostly green ground and
# plants, in $E2E_TMP/world.png.
world_shown() {
    local green
    world_shot world
    # A tenth of the size: -fx works pixel by pixel, slowly.
    measure green convert "$E2E_TMP/world.png" -scale 10% -fx "g > r && g > b ? 1 : 0" -format "%[fx:mean]" info:
    holds "g > 0.3" g="$green"
}

# Waits for the main menu, clicks "НОВАЯ ИГРА" and waits until the world shows and has
# come to rest, the last picture in $E2E_TMP/world.png.
start_new_game() {
    retry 300 start_caption_shown || fail "the main menu was never painted"
    xdotool mousemove 512 191 click 1
    retry 300 world_shown || fail "no world showed after \"НОВАЯ ИГРА\""
    until_still world_shot world || fail "the world did not come to rest"
}


# A copy of the build's resources/ whose constants file has some fields changed, printed.
# Arguments are name=value pairs: highPolyModels, multisampling, drawBoundBoxes,
# maximizeWindow, consoleToFile, slowFrameLog, showConsole, shadows and testInventory take
# 0 or 1; showRadius, startX, startZ and heroSpeed take numbers.
config_copy() {
    local folder
    folder=$(resources_copy)
    rm "$folder/resources/config"
    python3 - "$BUILD/resources/config" "$folder/resources/config" "$@" <<'PY' || return 1
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
after = 67 + 2 * int.from_bytes(data[61:65], "little")  # the first byte after the test name
fields = {"highPolyModels": (3, "?"), "multisampling": (8, "?"), "drawBoundBoxes": (10, "?"),
          "maximizeWindow": (11, "?"), "consoleToFile": (16, "?"), "slowFrameLog": (17, "?"),
          "showConsole": (22, "?"), "shadows": (after + 12, "?"),
          "showRadius": (after + 50, "<f"), "startX": (after + 78, "<f"), "startZ": (after + 82, "<f"),
          "heroSpeed": (after + 86, "<f"), "testInventory": (after + 90, "?")}
for pair in sys.argv[3:]:
    name, value = pair.split("=")
    offset, kind = fields[name]
    struct.pack_into(kind, data, offset, float(value) if kind == "<f" else value == "1")
open(sys.argv[2], "wb").write(data)
PY
    echo "$folder"
}

# Picture $1 cut to $4 x $5 pixels at ($2, $3), as picture $6.
crop() { crop_picture "$1" "$4x$5+$2+$3" "$6"; }
# Prints the root mean square difference, 0 to 1, of pictures $1 and $2.
rmse() {
    local d
    rmse_of d "$1" "$2"
    echo "$d"
}

# The in-game menu's small layout in the maximised window of the 1024 x 768 screen:
# 42-pixel icons, bag slot i at (212 + 60 (i mod 11), 435 + 60 (i div 11)), crafting slot
# 44 + k at (237 + 106 k, 348), the result slot at (341, 181), the hand slot at
# (610, 258); the craft button at (356, 281) and the map tab at (371, 109). The page is
# centred in the window: a window centred elsewhere moves them by (MENU_DX, MENU_DY).
MENU_DX=0
MENU_DY=0
corner() {  # $1 slot: prints "x y"
    local x y
    case $1 in
    47) x=341 y=181 ;;
    48) x=610 y=258 ;;
    4[4-6]) x=$((237 + 106 * ($1 - 44))) y=348 ;;
    *) x=$((212 + 60 * ($1 % 11))) y=$((435 + 60 * ($1 / 11))) ;;
    esac
    echo $((x + MENU_DX)) $((y + MENU_DY))
}
centre() { set -- $(corner "$1"); echo $(($1 + 21)) $(($2 + 21)); }
# The lower right part of a slot's icon, clear of its count; the count at its top left.
icon() {  # $1 picture, $2 slot, $3 name
    set -- "$1" $(corner "$2") "$3"
    crop "$1" $(($2 + 20)) $(($3 + 18)) 20 20 "$4"
}
count() {  # $1 picture, $2 slot, $3 name
    set -- "$1" $(corner "$2") "$3"
    crop "$1" "$2" "$3" 26 16 "$4"
}
# The cursor rests here, clear of everything the tests compare.
REST_X=512
REST_Y=740
click_at() {  # $1 $2 position, $3 button
    xdotool mousemove "$1" "$2" click "$3" || fail "xdotool click"
    sleep 0.4
    xdotool mousemove $REST_X $REST_Y
}
drag() {  # $1 from slot, $2 to slot
    set -- $(centre "$1") $(centre "$2")
    xdotool mousemove "$1" "$2" mousedown 1 || fail "xdotool drag"
    sleep 0.4
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.4
    xdotool mousemove "$3" "$4"
    sleep 0.4
    xdotool mouseup 1
    sleep 0.4
    xdotool mousemove $REST_X $REST_Y
}

# Playing in an 800 x 600 window under a constants file with the ground circles drawn
# (drawBoundBoxes) and shadows off, so that the circles of the hero and the creatures
# have one flat colour. The camera keeps its starting yaw: W walks up the screen, D right.

# Sets WIN_X, WIN_Y, WIN_W and WIN_H of window $1, the middle (MID_X, MID_Y) where the
# hero stands, and moves the menu coordinates to its centre.
window_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")" || fail "no geometry of the game window"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
    MID_X=$((WIN_X + WIN_W / 2)) MID_Y=$((WIN_Y + WIN_H / 2))
    MENU_DX=$((MID_X - 512)) MENU_DY=$((MID_Y - 384))
}

# Waits up to $1 tries of about 0.5 s for the command $2... to succeed.
wait_for() {
    local tries=$1 i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.3
    done
    return 1
}

CIRCLE_COLOUR="#E84228"
# The ground circles in shot $1, one "x y area" line (screen pixels) per patch of their
# colour in the window above the head-up display's panels.
circles() {
    convert "$E2E_TMP/$1.png" -crop "${WIN_W}x$((WIN_H - 135))+$WIN_X+$WIN_Y" +repage \
        -fuzz 6% -fill black +opaque "$CIRCLE_COLOUR" -fill white -opaque "$CIRCLE_COLOUR" \
        -define connected-components:verbose=true -define connected-components:area-threshold=40 \
        -connected-components 8 null: >"$E2E_TMP/$1.blobs" || fail "cannot find the circles in $1"
    awk -v x0="$WIN_X" -v y0="$WIN_Y" '/srgb\(255,255,255\)/ { split($3, c, ","); print int(c[1] + x0), int(c[2] + y0), $4 }' \
        "$E2E_TMP/$1.blobs"
}
# Succeeds when shot $1 shows the hero's circle in the middle of the window.
hero_circle_in() {
    circles "$1" | awk -v mx="$MID_X" -v my="$MID_Y" '{ if (($1 - mx) ^ 2 + ($2 - my) ^ 2 < 45 ^ 2) found = 1 }
        END { exit !found }'
}
hero_shown() {
    screenshot start
    hero_circle_in start
}
# ENTER, then a wait until the window's top left corner has changed: the in-game menu's
# page came up over the world or went away again. The open page is left in "page".
corner_changed() {
    screenshot page
    crop page "$WIN_X" "$WIN_Y" 60 60 cornerNow
    differs cornerBefore cornerNow
}
toggle_menu() {  # $1: "open" or "closed", what the menu becomes
    screenshot page
    crop page "$WIN_X" "$WIN_Y" 60 60 cornerBefore
    xdotool key --window "$GAME_WINDOW" Return || fail "xdotool key"
    wait_for 40 corner_changed || fail "the in-game menu did not become $1"
    sleep 0.5
    [ "$1" = open ] && screenshot page
    return 0
}

# With the in-game menu open in "page", drags the item of bag slot $1 into the hand slot;
# succeeds when the hand slot then shows its icon.
into_hand() {
    icon page "$1" itemIcon
    drag "$1" 48
    screenshot inHand
    icon inHand 48 handIcon
    same itemIcon handIcon 0.03
}

# Pixels per world unit on the ground near the hero in the 800 x 600 window, across and
# up the screen.
UNIT_X=63
UNIT_Y=53
# Kills a creature that comes within the hero's reach with what he holds (see
# strike_creature.py), within $1 seconds. Leaves the spot in KILL_X, KILL_Y, the time its
# circle was seen gone in KILL_TIME and the grabs that showed its damage number in LABELS.
# Further arguments FILE@SECONDS have the window saved as $E2E_TMP/FILE (binary PPM) that
# many seconds after the circle went; --boars strikes only boars and bears.
kill_creature() {
    local limit=$1 grab
    local grabs=()
    shift
    for grab in "$@"; do
        case $grab in
        --*) grabs+=("$grab") ;;
        *) grabs+=("$E2E_TMP/$grab") ;;
        esac
    done
    python3 "$(dirname "${BASH_SOURCE[0]}")/strike_creature.py" "$GAME_WINDOW" "$limit" $UNIT_X $UNIT_Y \
        $REST_X $REST_Y "${grabs[@]}" >"$E2E_TMP/kill.txt" || return 1
    read -r KILL_X KILL_Y KILL_TIME LABELS <"$E2E_TMP/kill.txt"
}

# Counts, in the variable named $1, the pixels of the box W x H at (X, Y) ($2 to $5, window
# or picture pixels) that stood still over the pictures before "--" and then went: every
# later picture shows something else there (see lying_body.py). The box $6 to $9 is left
# out. The pictures are names in $E2E_TMP: binary PPM files, or PNG pictures (converted).
went_pixels() {
    local -n went_into=$1
    local boxes=("${@:2:8}") files=() name out
    shift 9
    for name in "$@"; do
        case $name in
        --) files+=(--) ;;
        *.ppm) files+=("$E2E_TMP/$name") ;;
        *)
            convert "$E2E_TMP/$name.png" "$E2E_TMP/$name.ppm" 2>"$E2E_TMP/tool.log" ||
                fail "convert could not turn $name into PPM: $(cat "$E2E_TMP/tool.log")"
            files+=("$E2E_TMP/$name.ppm")
            ;;
        esac
    done
    out=$(python3 "$(dirname "${BASH_SOURCE[0]}")/lying_body.py" "${boxes[@]}" "${files[@]}" 2>"$E2E_TMP/tool.log") ||
        fail "lying_body.py failed: $(cat "$E2E_TMP/tool.log")"
    is_number "$out" || fail "lying_body.py printed \"$out\""
    [ -z "${E2E_TRACE:-}" ] || echo "$(date +%T) went $out pixels of ${boxes[*]}" >&2
    went_into=$out
}

# The window is grabbed 2 to 5 s after a creature's circle went, when it has fallen and
# lies, and from 11.5 s on, when it has sunk away and gone.
BODY_LYING=(lying0.ppm@2 lying1.ppm@3.5 lying2.ppm@5)
BODY_GONE=(gone0.ppm@11.5 gone1.ppm@12.5 gone2.ppm@13.5 gone3.ppm@14.5)
# Kills a creature as kill_creature does (arguments: its time limit, then options such as
# --boars) and succeeds when its body lay still where it died and then went: pixels of a
# tight box around the spot, the hero's box left out, on which the lying grabs agree and
# every later grab shows something else. A body half hidden behind other creatures has
# shown 119 such pixels; with no body lying there (a creature that walked off or hid its
# circle under its own body was taken for dead), or one that never goes, there are none.
# Leaves the count in BODY; returns 2 when no creature was killed in time (BODY 0).
BODY_PIXELS=60
killed_with_body() {
    local limit=$1 grab
    local names=()
    shift
    BODY=0
    kill_creature "$limit" "$@" "${BODY_LYING[@]}" "${BODY_GONE[@]}" || return 2
    [ "$LABELS" -ge 1 ] || fail "no damage number showed over the creature"
    for grab in "${BODY_LYING[@]}"; do names+=("${grab%@*}"); done
    names+=(--)
    for grab in "${BODY_GONE[@]}"; do names+=("${grab%@*}"); done
    went_pixels BODY $((KILL_X - WIN_X - 45)) $((KILL_Y - WIN_Y - 60)) 90 75 \
        $((WIN_W / 2 - 40)) $((WIN_H / 2 - 120)) 80 140 "${names[@]}"
    [ "$BODY" -ge $BODY_PIXELS ]
}

# Starts the game in folder $1 (constants as above), chooses "new game" in the main menu
# and waits until the hero's circle shows in the middle of the window. The game's process
# id is left in GAME_PID, its window in GAME_WINDOW.
start_playing() {
    start_game "$1" game
    GAME_PID=$LAST_PID
    GAME_WINDOW=$(wait_window "vell game") || fail "the game window did not appear"
    window_geometry "$GAME_WINDOW"
    menu_shown() {
        screenshot menu
        convert "$E2E_TMP/menu.png" -crop "${WIN_W}x${WIN_H}+$WIN_X+$WIN_Y" -format "%[fx:standard_deviation > 0.05]" info: |
            grep -qx 1
    }
    wait_for 200 menu_shown || fail "the main menu did not show"
    xdotool mousemove $MID_X $((MID_Y - 192)) click 1 || fail "xdotool click"   # "new game"
    xdotool mousemove $REST_X $REST_Y
    wait_for 300 hero_shown || fail "the hero's circle did not show"
}

# Ends the game $1 (GAME_PID when not given) with SIGTERM (its quit event) and checks that
# it ends cleanly: exit code 0, no error box, no error reported.
stop_game() {
    local pid=${1:-$GAME_PID}
    kill "$pid" 2>/dev/null
    wait_exit "$pid" error || fail "the game did not end"
    [ "$EXIT_CODE" = 0 ] || fail "the game ended with exit code $EXIT_CODE"
    grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
    return 0
}
