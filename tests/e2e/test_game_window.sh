#!/bin/bash
# The game starts, shows its maximised window with the program's icon, and paints it.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game "$BUILD" game
window=$(wait_window "vell game") || fail "the game window did not appear"

# The root window is white; once the game has presented a frame its window is not.
painted() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root "$E2E_TMP/shot.png" 2>/dev/null || return 1
    local mean
    measure mean convert "$E2E_TMP/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -format "%[fx:mean]" info:
    holds "m < 0.98" m="$mean"
}
retry 150 painted || fail "the game window was never painted"
identify -format "%wx%h" "$E2E_TMP/shot.png" | grep -qx "1024x768" || fail "the screenshot is not the whole screen"

# Maximised at start: with no window manager the window fills the screen itself.
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "window is ${WIDTH}x${HEIGHT}, not the screen's 1024x768"
xprop -id "$window" _NET_WM_ICON | grep -q "Icon (32 x 32)" || fail "the window has no 32x32 icon"

kill -0 "$LAST_PID" || fail "the game ended by itself"
grep -qx "error" "$E2E_TMP/game.err" && fail "the game reported an error"
echo "PASS"
