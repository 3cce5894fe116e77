# Shared by the end-to-end tests: a private X server, the game started in a working
# folder with its output captured, bounded waits, and cleanup of everything started.
# A test script sources this file with the game binary as $1 and the build folder
# (holding resources/) as $2.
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
wait_exit() {
    retry 300 eval "! kill -0 $1 2>/dev/null" || return 1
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
