# Shared by the end-to-end tests: a private X server, the game started in a working
# folder with its output captured, bounded waits, and cleanup of everything started.
# A test script sources this file with the game binary as $1 and the build folder
# (holding resources/) as $2. With E2E_TRACE set, every picture difference measured is
# printed to standard error.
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
